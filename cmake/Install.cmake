# Where `cmake --install` and the Debian package put the Linux program, its tools and desktop files.
include(GNUInstallDirs)

set(vantrel_pkg ${PROJECT_SOURCE_DIR}/packaging/linux)
set(vantrel_docdir ${CMAKE_INSTALL_DATADIR}/doc/vantrel)

install(TARGETS vantrel vantrel-monitor vantrel-scale-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${PROJECT_SOURCE_DIR}/platform/linux/qt/vantrel.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/platform/linux/qt/vantrel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${vantrel_pkg}/icons/${size}x${size}/vantrel.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${vantrel_pkg}/vantrel-autostart.desktop DESTINATION ${vantrel_docdir}/examples)
install(FILES ${vantrel_pkg}/copyright DESTINATION ${vantrel_docdir})
# Lets the session's user open the HID scales it names; udev reads rules from lib/udev/rules.d.
install(FILES ${vantrel_pkg}/70-vantrel-hid-scales.rules DESTINATION lib/udev/rules.d)

# Manual pages and the changelog carry the project's version and are installed compressed, the way
# man and the Debian tools expect them; -n keeps the archives byte-for-byte reproducible.
set(vantrel_compressed)
foreach(page vantrel.1 vantrel-monitor.1 vantrel-scale-sim.1 changelog)
  set(source ${vantrel_pkg}/${page})
  if(page MATCHES "\\.1$")
    set(source ${vantrel_pkg}/man/${page})
  endif()
  set(VERSION ${PROJECT_VERSION})
  configure_file(${source} ${CMAKE_BINARY_DIR}/packaging/${page} @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${page}.gz
                     COMMAND gzip -9nfk ${page}
                     DEPENDS ${CMAKE_BINARY_DIR}/packaging/${page}
                     WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/packaging VERBATIM)
  list(APPEND vantrel_compressed ${CMAKE_BINARY_DIR}/packaging/${page}.gz)
endforeach()
add_custom_target(vantrel_compressed_docs ALL DEPENDS ${vantrel_compressed})
list(FILTER vantrel_compressed INCLUDE REGEX "\\.1\\.gz$")
install(FILES ${vantrel_compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${vantrel_docdir})
