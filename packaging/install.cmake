# Installation layout, shared by `cmake --install` and the Debian package.
#
# The programs read setting.ini and the language files from the folder of
# their own executable (/proc/self/exe, links resolved), so the executables
# live together with those files in the program folder lib/tq940, and bin/
# holds relative links to them: the links work wherever the tree is put
# (a prefix such as ~/.local, the package's /usr, an unpacked package).
include(GNUInstallDirs)
set(TQ940_INSTALL_APPDIR lib/tq940)
set(TQ940_MAN_BUILD_DIR ${CMAKE_BINARY_DIR}/man)

# Installs the executable `target` into the program folder, its link into
# bin/ and its manual page resources/man/<target>.1, compressed.
function(tq940_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${TQ940_INSTALL_APPDIR})
  install(CODE "
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(CREATE_LINK \"../${TQ940_INSTALL_APPDIR}/${target}\"
         \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${target}\" SYMBOLIC)
  ")

  # The page's @PROJECT_VERSION@ is filled in; gzip -n leaves out the name
  # and time stamp, so the same page gives the same bytes in every build.
  set(page ${TQ940_MAN_BUILD_DIR}/${target}.1)
  configure_file(${PROJECT_SOURCE_DIR}/resources/man/${target}.1 ${page} @ONLY)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND gzip -9nkf ${page}
    DEPENDS ${page})
  add_custom_target(${target}_man ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
