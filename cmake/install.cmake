# A standard prefix laid out as Debian lays out a game: the programs in games/, the
# resources in share/fernhollow/ (found from games/ as ../share/fernhollow), the menu
# entry, the icon, the AppStream metainfo, the manual pages in section 6 and the
# package's copyright and changelog; `make package` turns it into a Debian package.
include(GNUInstallDirs)
# Folders as Debian makes them (0755), whatever the builder's umask.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(FH_PROGRAM_DIR games CACHE STRING "Where the programs go below the prefix (Debian's games: games)")
set(FH_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/fernhollow)
set(FH_HOMEPAGE "https://fernhollow.invalid" CACHE STRING
  "The game's site, named by the metainfo; its screenshots/home.png is the software centres' picture")
set(FH_PACKAGE_DIR ${CMAKE_SOURCE_DIR}/app/package)

install(TARGETS fernhollow fernhollow-time RUNTIME DESTINATION ${FH_PROGRAM_DIR})
install(DIRECTORY resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/fernhollow
  PATTERN "README.md" EXCLUDE)
install(FILES app/fernhollow.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon is the grown sprout of the pot, drawn at the sizes menus and docks ask for.
set(FH_ICON_SVG ${CMAKE_SOURCE_DIR}/resources/sprites/ui/sprout_6.svg)
set(FH_ICON_SIZES 16 22 24 32 48 64 128 256)
install(FILES ${FH_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME fernhollow.svg)
find_program(FH_RSVG_CONVERT rsvg-convert)
if(FH_RSVG_CONVERT)
  set(FH_ICON_PNGS)
  foreach(size IN LISTS FH_ICON_SIZES)
    set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/fernhollow.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${FH_RSVG_CONVERT} --width ${size} --height ${size} --keep-aspect-ratio
              --output ${png} ${FH_ICON_SVG}
      DEPENDS ${FH_ICON_SVG}
      COMMENT "Drawing the ${size}x${size} icon"
      VERBATIM)
    list(APPEND FH_ICON_PNGS ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(fh_icons ALL DEPENDS ${FH_ICON_PNGS})
else()
  message(WARNING "rsvg-convert (librsvg2-bin) not found: only the scalable icon is installed")
endif()

# The changelog's newest entry is this version's: its date is the release's.
file(STRINGS ${FH_PACKAGE_DIR}/changelog FH_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT FH_CHANGELOG_TOP MATCHES "^fernhollow \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "app/package/changelog begins with \"${FH_CHANGELOG_TOP}\": "
    "give version ${PROJECT_VERSION} an entry at its top")
endif()
file(STRINGS ${FH_PACKAGE_DIR}/changelog FH_CHANGELOG_SIGNED REGEX "^ -- " LIMIT_COUNT 1)
set(FH_MONTHS Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
if(NOT FH_CHANGELOG_SIGNED MATCHES ">  [A-Z][a-z][a-z], ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "app/package/changelog: the newest entry's sign-off line has no date: ${FH_CHANGELOG_SIGNED}")
endif()
list(FIND FH_MONTHS "${CMAKE_MATCH_2}" month)
math(EXPR month "${month} + 1")
if(month LESS 10)
  set(month 0${month})
endif()
set(FH_RELEASE_DATE ${CMAKE_MATCH_3}-${month}-${CMAKE_MATCH_1})
set(FH_VERSION ${PROJECT_VERSION})

# Gzipped as Debian keeps documentation: best compression, no name or time inside.
find_program(FH_GZIP gzip REQUIRED)
set(FH_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/package/changelog.gz)
add_custom_command(OUTPUT ${FH_CHANGELOG_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/package
  COMMAND sh -c "${FH_GZIP} -9n < \"$1\" > \"$2\"" gzip ${FH_PACKAGE_DIR}/changelog ${FH_CHANGELOG_GZ}
  DEPENDS ${FH_PACKAGE_DIR}/changelog
  COMMENT "Compressing the changelog"
  VERBATIM)
set(FH_PACKAGE_OUTPUTS ${FH_CHANGELOG_GZ})
install(FILES ${FH_CHANGELOG_GZ} ${FH_PACKAGE_DIR}/copyright DESTINATION ${FH_DOC_DIR})

configure_file(${FH_PACKAGE_DIR}/fernhollow.metainfo.xml.in ${CMAKE_BINARY_DIR}/package/invalid.fernhollow.fernhollow.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package/invalid.fernhollow.fernhollow.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# A manual page for each program, made from its --help and --version by help2man. The
# game's help names the folders of the run: it is asked as any player's would answer,
# with the package's resources folder.
find_program(FH_HELP2MAN help2man)
if(FH_HELP2MAN)
  set(FH_MAN_fernhollow "cosy idle game of growing plants in a pot and a garden")
  set(FH_MAN_fernhollow-time "time server of Fern Hollow's daily reward")
  foreach(program fernhollow fernhollow-time)
    set(page ${CMAKE_BINARY_DIR}/package/${program}.6)
    add_custom_command(OUTPUT ${page}.gz
      COMMAND env -u XDG_DATA_HOME -u XDG_CACHE_HOME -u FERNHOLLOW_CACHE_DIR "HOME=~" LANG=C.UTF-8 LC_ALL=C.UTF-8
              FERNHOLLOW_RESOURCES=/usr/share/fernhollow SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
              ASAN_OPTIONS=detect_leaks=0
              ${FH_HELP2MAN} --section=6 --no-info --source "Fern Hollow ${PROJECT_VERSION}"
              "--name=${FH_MAN_${program}}" --output=${page} $<TARGET_FILE:${program}>
      COMMAND sh -c "${FH_GZIP} -9n -f \"$1\"" gzip ${page}
      DEPENDS ${program}
      COMMENT "Writing the manual page of ${program}"
      VERBATIM)
    list(APPEND FH_PACKAGE_OUTPUTS ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  endforeach()
else()
  message(WARNING "help2man not found: the programs are installed without manual pages")
endif()
add_custom_target(fh_package_files ALL DEPENDS ${FH_PACKAGE_OUTPUTS})

# The package names its dependencies by Debian package: the libraries the two programs
# link (objdump -p, dpkg -S) and the font the texts are drawn in.
set(FH_DEBIAN_DEPENDS
  libc6 libgcc-s1 libstdc++6
  libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0
  libbox2d2 libsqlite3-0 libfmt9 libcpp-httplib0.11 libcurl4
  fonts-nanum)
list(JOIN FH_DEBIAN_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fernhollow)
set(CPACK_PACKAGE_VENDOR "Fern Hollow")
set(CPACK_PACKAGE_CONTACT "Fern Hollow developers <developers@fernhollow.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cosy idle game of growing plants in a pot and a garden")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Tap the flower pot to grow plants, collect them into a book of four kinds and
plant them in a garden you arrange by dragging. Seeds, energy, spins and gifts
refill over real time, also while the game is closed. Korean and English.
Also holds fernhollow-time, the small time server of the daily reward.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${FH_HOMEPAGE})
include(CPack)
