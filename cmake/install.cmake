# Installing the game like any program of the desktop, and its Debian
# package (cpack in the build directory makes vorendal_VERSION_ARCH.deb,
# with the program in /usr/games as Debian wants for games).
#
#   bin/vorendal
#   share/vorendal/VORENDAL.PIC, VORENDAL.HLP
#   share/applications, share/icons/hicolor, share/metainfo, share/man/man6
#   share/mime/packages (the saved games' and boards' file types)
#   share/doc/vorendal/copyright, changelog.gz

set(VORENDAL_VERSION 1.0.0)
set(VORENDAL_RELEASE_DATE 2026-12-22)
set(VORENDAL_CHANGELOG_DATE "Tue, 22 Dec 2026 12:00:00 +0000")
set(VORENDAL_APP_ID invalid.vorendal.Vorendal)
set(VORENDAL_MAINTAINER "Vorendal developers <dev@vorendal.invalid>")
set(VORENDAL_LICENSE "LicenseRef-proprietary" CACHE STRING "SPDX licence of the game, for the package's metadata")
set(VORENDAL_ICON_SIZES 16 22 24 32 48 64 128 256)

set(dist ${CMAKE_SOURCE_DIR}/dist)
set(out ${CMAKE_BINARY_DIR}/dist)
file(MAKE_DIRECTORY ${out})

if(TARGET vorendal)
  target_compile_definitions(vorendal PRIVATE VORENDAL_VERSION="${VORENDAL_VERSION}")
  install(TARGETS vorendal RUNTIME DESTINATION bin)
endif()
install(FILES ${VORENDAL_GAME_DIR}/VORENDAL.PIC ${VORENDAL_GAME_DIR}/VORENDAL.HLP
        DESTINATION share/vorendal)

# The icons: the title screen's emblem, drawn headless by the game's code.
# libpng writes them compressed.
find_package(PNG REQUIRED)
add_executable(makeicons tools/makeicons.cpp)
target_link_libraries(makeicons PRIVATE vorendal_app vorendal_headless PNG::PNG)
set(icons)
foreach(size ${VORENDAL_ICON_SIZES})
  list(APPEND icons ${out}/vorendal-${size}.png)
  install(FILES ${out}/vorendal-${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME vorendal.png)
endforeach()
add_custom_command(OUTPUT ${icons}
  COMMAND makeicons ${out} ${VORENDAL_ICON_SIZES}
  DEPENDS makeicons
  COMMENT "Drawing the icons")

# The metainfo's screenshots: the title, a game and the editor, played by
# a script on the headless platform. They are published at
# VORENDAL_SCREENSHOT_URL, where the metainfo finds them.
set(VORENDAL_SCREENSHOT_URL "https://vorendal.invalid/screenshots" CACHE STRING
    "Where the screenshots in build/dist/screenshots are published")
add_executable(makeshots tools/makeshots.cpp)
target_link_libraries(makeshots PRIVATE vorendal_app vorendal_headless PNG::PNG)
set(shots ${out}/screenshots/title.png ${out}/screenshots/game.png ${out}/screenshots/editor.png)
add_custom_command(OUTPUT ${shots}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${out}/screenshots
  COMMAND makeshots ${out}/screenshots ${VORENDAL_GAME_DIR}
  DEPENDS makeshots gamedata
  COMMENT "Taking the screenshots")

# The texts that carry the version, the manual page and the changelog
# compressed as Debian wants them (no time stamp, so builds repeat).
configure_file(${dist}/vorendal.metainfo.xml.in ${out}/${VORENDAL_APP_ID}.metainfo.xml @ONLY)
configure_file(${dist}/vorendal.6.in ${out}/vorendal.6 @ONLY)
configure_file(${dist}/changelog ${out}/changelog @ONLY)
configure_file(${dist}/copyright ${out}/copyright @ONLY)
add_custom_command(OUTPUT ${out}/vorendal.6.gz ${out}/changelog.gz
  COMMAND gzip -9nkf ${out}/vorendal.6 ${out}/changelog
  DEPENDS ${out}/vorendal.6 ${out}/changelog
  COMMENT "Compressing the manual page and the changelog")
add_custom_target(distdata ALL DEPENDS ${icons} ${shots} ${out}/vorendal.6.gz ${out}/changelog.gz)

install(FILES ${dist}/vorendal.desktop DESTINATION share/applications
        RENAME ${VORENDAL_APP_ID}.desktop)
install(FILES ${out}/${VORENDAL_APP_ID}.metainfo.xml DESTINATION share/metainfo)
# The two file types, saved games and boards, for the file managers.
install(FILES ${dist}/vorendal.mime.xml DESTINATION share/mime/packages RENAME ${VORENDAL_APP_ID}.xml)
install(FILES ${out}/vorendal.6.gz DESTINATION share/man/man6)
install(FILES ${out}/copyright ${out}/changelog.gz DESTINATION share/doc/vorendal)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorendal)
set(CPACK_PACKAGE_VERSION ${VORENDAL_VERSION})
set(CPACK_PACKAGE_CONTACT "${VORENDAL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colour-tile jumping puzzle")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tiles of red, yellow and blue and their mixtures lie on a hexagonal or
square board. A tile jumps over its neighbour in a straight line onto the
cell beyond: the jumped tile loses the moving colour and the landing cell
gains it. Leave a single tile to solve the board. Played with the mouse
and the keyboard on a 640 x 480 screen in 16 colours, with a board
editor, saved games and high scores.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/deb_games.cmake)
include(CPack)

# The package's contents, metadata and lintian's verdict; once, in the
# normal build (a sanitizer build packs the same files).
if(VORENDAL_TESTS AND TARGET vorendal AND NOT VORENDAL_SANITIZE)
  add_test(NAME package.deb
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/test_deb.sh ${CMAKE_BINARY_DIR} ${VORENDAL_GAME_DIR})
  set_tests_properties(package.deb PROPERTIES TIMEOUT 300)
endif()
