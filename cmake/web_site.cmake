# The browser build's site (make web): build-web/site/ holds the page, its script, the
# wasm, the preloaded data (the resources and the fonts at the paths the game reads), a
# web app manifest with the game's icons and a service worker for offline visits.
set(FH_SITE ${CMAKE_BINARY_DIR}/site)
set(FH_WEB_SITE_SOURCES ${CMAKE_SOURCE_DIR}/tools/web/site)
set(FH_FONT_DIR /usr/share/fonts/truetype/nanum)
set(FH_WEB_DATA ${CMAKE_BINARY_DIR}/web-data)

set_target_properties(fernhollow PROPERTIES OUTPUT_NAME index SUFFIX .html RUNTIME_OUTPUT_DIRECTORY ${FH_SITE})
target_link_libraries(fernhollow PRIVATE SDL2_image::SDL2_image)
target_link_options(fernhollow PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0 -sFETCH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  # SDL's sound needs what this library brings when SDL is not emscripten's own port.
  "SHELL:--js-library ${FH_WEB_SITE_SOURCES}/library.js" -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=fh_page_library
  "-sEXPORTED_RUNTIME_METHODS=['ccall']"
  # Debian's HTML minifier step fails; the page is small.
  -sMINIFY_HTML=0
  "SHELL:--shell-file ${FH_WEB_SITE_SOURCES}/shell.html"
  "SHELL:--pre-js ${FH_WEB_SITE_SOURCES}/pre.js"
  "SHELL:--preload-file ${FH_WEB_DATA}/resources@/resources"
  "SHELL:--preload-file ${FH_WEB_DATA}/fonts@${FH_FONT_DIR}")
set_property(TARGET fernhollow APPEND PROPERTY LINK_DEPENDS
  ${FH_WEB_SITE_SOURCES}/shell.html ${FH_WEB_SITE_SOURCES}/pre.js ${FH_WEB_SITE_SOURCES}/library.js
  ${CMAKE_BINARY_DIR}/web-data.stamp)

# What the page preloads, made small for the download (tools/web/make_data.py).
file(GLOB_RECURSE FH_WEB_RESOURCE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*)
# Debian's own python3: its fonttools cut the fonts.
find_program(FH_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/web-data.stamp
  COMMAND ${FH_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/web/make_data.py
          --resources ${CMAKE_SOURCE_DIR}/resources --fonts ${FH_FONT_DIR} --source ${CMAKE_SOURCE_DIR}
          --out ${FH_WEB_DATA}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/web-data.stamp
  DEPENDS ${FH_WEB_RESOURCE_FILES} ${CMAKE_SOURCE_DIR}/tools/web/make_data.py
  COMMENT "Making the page's data: resources, fonts"
  VERBATIM)
add_custom_target(fh_web_data DEPENDS ${CMAKE_BINARY_DIR}/web-data.stamp)
add_dependencies(fernhollow fh_web_data)

# The manifest, the icons and the service worker, whose cache is named by the
# version of every other file of the site.
add_custom_command(TARGET fernhollow POST_BUILD
  COMMAND ${FH_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/web/finish_site.py
          --site ${FH_SITE} --sources ${FH_WEB_SITE_SOURCES}
          --icon ${CMAKE_SOURCE_DIR}/resources/sprites/ui/sprout_6.svg --version ${PROJECT_VERSION}
  VERBATIM)
