#!/usr/bin/env bash
# Builds the libraries of the browser build from Debian's own source packages, as
# static libraries for emscripten, into one prefix outside the clone, and prints that
# prefix. A second run with the same script and emscripten finds the prefix and builds
# nothing. Nothing is downloaded but Debian's source packages (`apt-get source` through
# a source list of our own: bookworm main at the archive address the machine's apt uses).
#   JOBS          parallel compile jobs (default: the number of cores)
#   FH_WEB_CACHE  see emenv.sh
# Progress goes to stderr, each library's log to the work folder.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=emenv.sh
source "$here/emenv.sh"
JOBS=${JOBS:-$(nproc)}

# Source packages and what is built of them. A change to this list or to the way a
# library is built changes the script, and so the prefix.
sources=(libsdl2 libsdl2-image freetype harfbuzz libsdl2-ttf box2d fmtlib sqlite3)

key=$(cat "$here/build-libs.sh" "$here/emenv.sh" | sha256sum | cut -c1-12)
prefix=$FH_WEB_CACHE/libs-$key
if [ -f "$prefix/ready" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$FH_WEB_CACHE"
# One build at a time on a machine; a second waits and then finds the prefix.
exec 9>"$FH_WEB_CACHE/build.lock"
flock 9
if [ -f "$prefix/ready" ]; then
  echo "$prefix"
  exit 0
fi

say() { echo "web libraries: $*" >&2; }
started=$(date +%s)
fh_em_prepare

work=$FH_WEB_CACHE/work-$key
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src" "$prefix"/{lib,include}

# The archive the machine's apt uses for bookworm (not its security suite).
archive_address() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN{RS=""} /Suites:[^\n]*bookworm( |\n|$)/ && !/-security/ {
           if (match($0, /URIs: *[^ \n]+/)) { u=substr($0, RSTART, RLENGTH); sub(/URIs: */, "", u); print u; exit } }' "$f"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk '$1=="deb" && / bookworm / && !/-security/ { for (i=2;i<=NF;i++) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }' "$f"
  done
}
address=$(archive_address | head -n1)
if [ -z "$address" ]; then
  say "no bookworm archive among the machine's apt sources"
  exit 1
fi
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
echo "deb-src [signed-by=$keyring] $address bookworm main" >"$work/apt/sources.list"
apt_private=(-o Dir::Etc::SourceList="$work/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
             -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache"
             -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)")
say "reading the source list of $address"
apt-get -q "${apt_private[@]}" update >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; exit 1; }
(cd "$work/src" && apt-get -q "${apt_private[@]}" source "${sources[@]}" >>"$work/apt.log" 2>&1) ||
  { cat "$work/apt.log" >&2; exit 1; }

# The unpacked tree of a source package.
tree_of() {
  local d
  d=$(find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n1)
  [ -n "$d" ] || { say "no source tree of $1"; return 1; }
  echo "$d"
}

cflags="-Os -DNDEBUG"
cmake_common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
              -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
              -DCMAKE_C_FLAGS_RELEASE="$cflags" -DCMAKE_CXX_FLAGS_RELEASE="$cflags -fexceptions"
              -DCMAKE_INSTALL_LIBDIR=lib -Wno-dev)

# emcmake cmake, then build and install; its log in the work folder.
cmake_library() {
  local name=$1 tree=$2
  shift 2
  local t0 log=$work/$name.log
  t0=$(date +%s)
  say "$name: building"
  {
    emcmake cmake -S "$tree" -B "$work/build-$name" "${cmake_common[@]}" "$@" &&
      cmake --build "$work/build-$name" -j "$JOBS" &&
      cmake --install "$work/build-$name"
  } >"$log" 2>&1 || { say "$name failed, its log:"; tail -n 40 "$log" >&2; return 1; }
  echo "$name $(($(date +%s) - t0))s" >>"$work/times"
  say "$name: done in $(($(date +%s) - t0)) s"
}

build_sdl2() {
  cmake_library sdl2 "$(tree_of libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF
}

# SDL2_image reads only what the game has: SVG sprites (and PNG, with stb), and writes
# PNG screenshots.
build_sdl2_image() {
  cmake_library sdl2-image "$(tree_of libsdl2-image)" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}

build_freetype() {
  cmake_library freetype "$(tree_of freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

# harfbuzz as its one amalgamated source, over the freetype above; one thread.
build_harfbuzz() {
  local tree t0 log=$work/harfbuzz.log
  tree=$(tree_of harfbuzz)
  t0=$(date +%s)
  say "harfbuzz: building"
  mkdir -p "$work/build-harfbuzz" "$prefix/include/harfbuzz" "$prefix/lib/cmake/harfbuzz"
  {
    em++ $cflags -std=c++11 -fno-exceptions -fno-rtti -DHAVE_FREETYPE=1 -DHB_NO_MT \
      -I"$prefix/include/freetype2" -c "$tree/src/harfbuzz.cc" -o "$work/build-harfbuzz/harfbuzz.o" &&
      emar rcs "$prefix/lib/libharfbuzz.a" "$work/build-harfbuzz/harfbuzz.o" &&
      cp "$tree"/src/hb*.h "$prefix/include/harfbuzz/"
  } >"$log" 2>&1 || { say "harfbuzz failed, its log:"; tail -n 40 "$log" >&2; return 1; }
  # What SDL2_ttf's build and its installed config look for.
  cat >"$prefix/lib/cmake/harfbuzz/harfbuzz-config.cmake" <<'CFG'
if(NOT TARGET harfbuzz::harfbuzz)
  get_filename_component(_hb_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
  add_library(harfbuzz::harfbuzz STATIC IMPORTED)
  set_target_properties(harfbuzz::harfbuzz PROPERTIES
    IMPORTED_LOCATION "${_hb_prefix}/lib/libharfbuzz.a"
    INTERFACE_INCLUDE_DIRECTORIES "${_hb_prefix}/include/harfbuzz")
endif()
set(harfbuzz_FOUND TRUE)
CFG
  echo "harfbuzz $(($(date +%s) - t0))s" >>"$work/times"
  say "harfbuzz: done in $(($(date +%s) - t0)) s"
}

build_sdl2_ttf() {
  cmake_library sdl2-ttf "$(tree_of libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" -Dharfbuzz_DIR="$prefix/lib/cmake/harfbuzz"
}

build_box2d() {
  cmake_library box2d "$(tree_of box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}

build_fmt() {
  cmake_library fmt "$(tree_of fmtlib)" -DFMT_TEST=OFF -DFMT_DOC=OFF -DFMT_INSTALL=ON
}

# SQLite as its amalgamation, made from the source tree with the host's tools; one
# connection and no extensions in a page.
build_sqlite() {
  local tree t0 log=$work/sqlite.log b=$work/build-sqlite
  tree=$(tree_of sqlite3)
  t0=$(date +%s)
  say "sqlite: building"
  mkdir -p "$b"
  {
    if [ -f "$tree/sqlite3.c" ]; then
      cp "$tree/sqlite3.c" "$tree/sqlite3.h" "$b/"
    else
      (cd "$b" && "$tree/configure" --disable-tcl >/dev/null && make sqlite3.c)
    fi &&
      emcc $cflags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$b/sqlite3.c" -o "$b/sqlite3.o" &&
      emar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o" &&
      cp "$b/sqlite3.h" "$prefix/include/"
  } >"$log" 2>&1 || { say "sqlite failed, its log:"; tail -n 40 "$log" >&2; return 1; }
  echo "sqlite $(($(date +%s) - t0))s" >>"$work/times"
  say "sqlite: done in $(($(date +%s) - t0)) s"
}

# SDL2's configure step is long and serial: the libraries that do not need it build
# beside it.
pids=()
(build_sdl2 && build_sdl2_image) & pids+=($!)
(build_freetype && build_harfbuzz) & pids+=($!)
build_box2d & pids+=($!)
build_fmt & pids+=($!)
build_sqlite & pids+=($!)
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=1; done
[ $failed -eq 0 ] || exit 1
build_sdl2_ttf

{
  echo "built $(date -u +%FT%TZ) in $(($(date +%s) - started)) s with $JOBS jobs, emscripten $fh_em_version"
  echo "from $address bookworm main:"
  for d in "$work"/src/*.dsc; do basename "$d" .dsc; done
  echo "times:"
  cat "$work/times"
} >"$prefix/manifest.txt"
touch "$prefix/ready"
rm -rf "$work"
say "done in $(($(date +%s) - started)) s: $prefix"
echo "$prefix"
