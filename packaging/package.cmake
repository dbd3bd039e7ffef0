# The Debian package: `cmake --build build --target package` leaves
# build/tq940_<version>_<arch>.deb with what `cmake --install` puts under /usr.

set(TQ940_PACKAGE_MAINTAINER "The TQ940 programming application developers <maintainers@tq940.invalid>"
    CACHE STRING "Maintainer of the Debian package: name <address>")

# Documentation folder: copyright and changelog as Debian wants them.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(_changelog ${CMAKE_BINARY_DIR}/packaging/changelog)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${_changelog} @ONLY)
add_custom_command(OUTPUT ${_changelog}.gz
  COMMAND gzip -9nkf ${_changelog}
  DEPENDS ${_changelog})
add_custom_target(package_changelog ALL DEPENDS ${_changelog}.gz)
# The version has no Debian revision (the package is built from this source
# tree alone), which makes it a native package: its changelog is changelog.gz.
install(FILES ${_changelog}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The user's manual, when the source tree has one, goes into the
# documentation folder as it stands.
if(EXISTS ${PROJECT_SOURCE_DIR}/docs/manual)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/manual DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tq940)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programming software for the TQ940 handheld FM radio")
# Lines as they appear in the control file (CPack does not wrap them); a
# line must not begin with a dot.
set(CPACK_PACKAGE_DESCRIPTION
"Reads the configuration of the TQ940 handheld FM radio over its USB-serial
programming cable, edits it and writes it back to the radio, keeps it in
data files (*.pgm) and prints it: 128 channels, the frequency-mode record,
scan, VOX, side keys, DTMF identities, kill and stun, 32 FM broadcast
presets, and in the dealer's test mode the transmitter power calibration.
English and Chinese.

The package holds the desktop application tq940, the command-line tool
tq940-cli, which creates, shows, reads and writes data files without the
window, and tq940-sim, a simulated radio on a pseudo-terminal for trying
both without a radio.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TQ940_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # tq940_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)   # Depends from the executables' libraries
# Chinese texts need a CJK font; Help opens files with the desktop's viewer.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-wqy-microhei, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# Staged with DESTDIR and the final prefix, so that the install code sees a
# staged installation (no desktop cache refresh: the package's triggers do
# that) and the bin/ links are made as on the target system.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Only the generator above, and no source package target.
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
