# A standard prefix: the programs in bin/, the resources in share/fernhollow/ (found
# from bin/ as ../share/fernhollow), the menu entry and the icon; `make package` turns
# it into a Debian package.
include(GNUInstallDirs)

install(TARGETS fernhollow fernhollow-time RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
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
include(CPack)
