# Cross build for 32-bit Windows, the release build; compiled and linked here, not run.
set(VANTREL_MINGW_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/../platform/win32/MingwToolchain.cmake)
