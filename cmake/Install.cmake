# `cmake --install` on Linux: the usual layout under the prefix.
#   bin/corvane                                   the program
#   lib/x86_64-linux-gnu/corvane/libcorvane_support.so.3   its support library (private)
#   share/applications/corvane.desktop            the desktop entry
#   share/icons/hicolor/32x32/apps/corvane.png    the icon (icon resource 128)
#   share/metainfo/corvane.metainfo.xml           AppStream metadata
#   share/corvane/Tavrin.wav                      the start-up sound (found from bin/)
#   share/doc/corvane/help.html, copyright, changelog.gz   the help page and the package's notes
#   share/man/man1/corvane.1.gz                   the manual page
# and `scripts/package deb` makes a Debian package of it with CPack.
if(WIN32 OR NOT CORVANE_GUI)
  return()
endif()
include(GNUInstallDirs)

# The support library is the program's own: in a folder of its own below the library folder
# (Debian's multiarch one where there is one), found through the program's RUNPATH.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(corvane_private_libdir lib/${CMAKE_LIBRARY_ARCHITECTURE}/corvane)
else()
  set(corvane_private_libdir ${CMAKE_INSTALL_LIBDIR}/corvane)
endif()
set_target_properties(corvane PROPERTIES INSTALL_RPATH "$ORIGIN/../${corvane_private_libdir}")
install(TARGETS corvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS corvane_support LIBRARY DESTINATION ${corvane_private_libdir} NAMELINK_SKIP)

set(linux ${PROJECT_SOURCE_DIR}/cmake/linux)
set(staged ${CMAKE_BINARY_DIR}/install-files)
configure_file(${linux}/corvane.metainfo.xml.in ${staged}/corvane.metainfo.xml @ONLY)
# Manual page and changelog compressed as Debian wants them (gzip -9n: no name, no time).
add_custom_command(OUTPUT ${staged}/corvane.1.gz ${staged}/changelog.gz
  COMMAND gzip -9nc ${linux}/corvane.1 > ${staged}/corvane.1.gz
  COMMAND gzip -9nc ${linux}/changelog > ${staged}/changelog.gz
  DEPENDS ${linux}/corvane.1 ${linux}/changelog VERBATIM)
add_custom_command(OUTPUT ${staged}/help.html
  COMMAND corvane_write_help_page ${staged}/help.html DEPENDS corvane_write_help_page VERBATIM)
add_custom_target(corvane_install_files ALL DEPENDS ${staged}/corvane.1.gz ${staged}/changelog.gz ${staged}/help.html)

install(FILES ${linux}/corvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/ui/128.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
        RENAME corvane.png)
install(FILES ${staged}/corvane.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/resources/sound/Tavrin.wav DESTINATION ${CMAKE_INSTALL_DATADIR}/corvane)
install(FILES ${staged}/help.html ${linux}/copyright ${staged}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/corvane)
install(FILES ${staged}/corvane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package (scripts/package deb).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
set(CPACK_PACKAGE_CONTACT "Corvane developers <corvane@users.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shows the next move of a card game in the browser, or plays it")
# The package's long description, lines of at most 72 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Corvane sits beside a Chromium-family browser as a small window. It\n"
  "watches a card game there, reads the game from the screen's pixels and\n"
  "shows the move it would make next, or plays game after game with the\n"
  "mouse while the user lets it. A practice game comes with it.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)  # a helper for games, not a game
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/src/support)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "chromium")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
