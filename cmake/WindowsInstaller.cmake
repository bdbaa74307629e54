# The Windows installer (MSI, built with wixl on Linux) and the zip for users who want none.
find_program(WIXL wixl NO_CMAKE_FIND_ROOT_PATH)
find_program(ZIP zip NO_CMAKE_FIND_ROOT_PATH)

if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  set(vantrel_msi_arch x64)
  set(vantrel_msi_defines -D Win64=yes -D ProgramFilesFolder=ProgramFiles64Folder
      -D UpgradeCode=6F1D2C8A-3B57-4E0A-9C41-7A5E2B9D0C11
      -D ProgramGuid=2B8E4F31-9A6C-4D27-8E15-3C7F0A9B5D42
      -D ShortcutGuid=8C3A1E57-6D2B-4F90-A7C4-1E9B5D3F2A63)
else()
  set(vantrel_msi_arch x86)
  set(vantrel_msi_defines -D Win64=no -D ProgramFilesFolder=ProgramFilesFolder
      -D UpgradeCode=D4A7B2E9-1C58-4F36-B0E2-5A9C7D1F3B84
      -D ProgramGuid=5E2C9A14-7B3F-4D81-9A6E-2F4B8C0D1E95
      -D ShortcutGuid=A1F6D3B8-4E2C-4A97-8D15-6B0E9C2F7A36)
endif()
set(vantrel_msi ${CMAKE_BINARY_DIR}/vantrel-${PROJECT_VERSION}-${vantrel_msi_arch}.msi)
set(vantrel_wxs ${PROJECT_SOURCE_DIR}/packaging/windows/vantrel.wxs)
set(vantrel_ico ${PROJECT_SOURCE_DIR}/platform/win32/app/vantrel.ico)

set(vantrel_staged ${CMAKE_BINARY_DIR}/release/vantrel.exe)

# What users get: the program without its symbols, in the MSI and in the zip.
add_custom_command(OUTPUT ${vantrel_staged}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/release
                   COMMAND ${CMAKE_STRIP} -o ${vantrel_staged} $<TARGET_FILE:vantrel>
                   DEPENDS vantrel VERBATIM)
# One target owns the stripped copy, so the MSI and the zip never make it both at once.
add_custom_target(vantrel_release_exe DEPENDS ${vantrel_staged})

list(JOIN vantrel_msi_defines " " vantrel_msi_defines)

# The command, kept as a script so that the upgrade test builds a newer MSI the same way.
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/make-msi.sh CONTENT
"#!/bin/sh
# Builds the MSI: make-msi.sh OUTPUT VERSION (wixl takes source files relative to the folder)
set -e
output=\"$(realpath \"$1\")\"
cd '${CMAKE_BINARY_DIR}/release'
cp '${vantrel_ico}' vantrel.ico
exec '${WIXL}' -a ${vantrel_msi_arch} -o \"$output\" -D Version=\"$2\" ${vantrel_msi_defines} \\
  -D ExeFile=vantrel.exe -D IconFile=vantrel.ico '${vantrel_wxs}'
" FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
  WORLD_EXECUTE)

if(WIXL)
  add_custom_command(OUTPUT ${vantrel_msi}
                     COMMAND sh ${CMAKE_BINARY_DIR}/make-msi.sh ${vantrel_msi} ${PROJECT_VERSION}
                     DEPENDS ${vantrel_staged} ${vantrel_wxs} ${vantrel_ico} VERBATIM)
  add_custom_target(vantrel_msi ALL DEPENDS ${vantrel_msi})
  add_dependencies(vantrel_msi vantrel_release_exe)
endif()
if(ZIP)
  set(vantrel_zip ${CMAKE_BINARY_DIR}/vantrel-${PROJECT_VERSION}-windows-${vantrel_msi_arch}.zip)
  add_custom_command(OUTPUT ${vantrel_zip}
                     COMMAND ${CMAKE_COMMAND} -E rm -f ${vantrel_zip}
                     COMMAND ${ZIP} -X -j -q ${vantrel_zip} ${vantrel_staged}
                     DEPENDS ${vantrel_staged} VERBATIM)
  add_custom_target(vantrel_zip ALL DEPENDS ${vantrel_zip})
  add_dependencies(vantrel_zip vantrel_release_exe)
endif()
if(NOT WIXL OR NOT ZIP)
  message(STATUS "wixl or zip not found: no MSI or zip (install the packages wixl and zip)")
endif()
