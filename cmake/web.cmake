# The browser build's libraries (make web): the static ones built from Debian's source
# packages (tools/web/build-libs.sh) in FH_WEB_PREFIX, found through the toolchain file
# cmake/web-toolchain.cmake, and Debian's header-only ones.
set(FH_BUILD_TESTS OFF)
set(FH_BUILD_BENCH OFF)

# Only the prefix's: emscripten's sysroot has an SDL2 config that fetches its own port.
find_package(SDL2 REQUIRED CONFIG PATHS ${FH_WEB_PREFIX}/lib/cmake NO_DEFAULT_PATH)
# SDL_image's stb backend decodes PNG itself; its installed config still asks for libpng.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
find_package(fmt REQUIRED CONFIG)
find_package(SQLite3 REQUIRED)
foreach(lib SDL2_image SDL2_ttf)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
  endif()
endforeach()

# Boost and nlohmann/json are headers: Debian's own, through a folder that holds only
# them (the rest of /usr/include is the host's C library).
set(FH_WEB_HEADERS ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${FH_WEB_HEADERS})
foreach(dir boost nlohmann)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run tools/install-deps.sh --web")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${FH_WEB_HEADERS}/${dir} SYMBOLIC)
endforeach()
add_library(Boost::headers INTERFACE IMPORTED)
set_target_properties(Boost::headers PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${FH_WEB_HEADERS})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${FH_WEB_HEADERS})
# A page has no threads of its own (they would need cross-origin isolation), and no
# libcurl: the browser's fetch serves http.
add_library(Threads::Threads INTERFACE IMPORTED)
add_library(CURL::libcurl INTERFACE IMPORTED)

# Emscripten 3.1.6's C++ library has coroutines only as <experimental/coroutine>.
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/tools/web/include)
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
