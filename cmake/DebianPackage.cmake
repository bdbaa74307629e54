# The Debian package of the Linux program (cpack -G DEB); its dependencies come from dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VENDOR "Vantrel maintainers")
set(CPACK_PACKAGE_CONTACT "Vantrel maintainers <maintainers@vantrel.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Qt finds its X11 platform plugin at run time, so no linked library names it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# CPack puts the summary first and turns the empty lines into paragraph breaks.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard wedge for weighing scales")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vantrel reads what a weighing scale sends over a serial line and types it, as
synthetic key strokes, into the window that has the keyboard focus on the X
display: a spreadsheet cell, a form, a point-of-sale screen.

Serial ports belong to the group dialout. A user who is not a member gets
\"Permission denied\" when opening a port; join the group with
\"sudo adduser USER dialout\" and log in again.

The package also holds vantrel-monitor, which shows what a scale sends and
what would be typed, and vantrel-scale-sim, a simulated scale.")
include(CPack)
