# The browser build: Debian's emscripten, with the static libraries that
# tools/web/build-libs.sh built from Debian's source packages into FH_WEB_PREFIX.
# Used by `make web` (tools/web/build.sh), which also sets emscripten's own config.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT FH_WEB_PREFIX)
  set(FH_WEB_PREFIX "$ENV{FH_WEB_PREFIX}")
endif()
if(NOT FH_WEB_PREFIX OR NOT EXISTS "${FH_WEB_PREFIX}/ready")
  message(FATAL_ERROR "FH_WEB_PREFIX must name the prefix that tools/web/build-libs.sh prints")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES FH_WEB_PREFIX)
# Before the sysroot, whose SDL2 config would fetch emscripten's own SDL port.
list(PREPEND CMAKE_FIND_ROOT_PATH "${FH_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${FH_WEB_PREFIX}")
