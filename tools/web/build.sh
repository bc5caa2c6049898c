#!/usr/bin/env bash
# `make web`: the libraries (built once, kept outside the clone), then the game for the
# browser into BUILD_DIR/site (default build-web/site).
#   JOBS  parallel jobs (default: the number of cores)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build-web}
JOBS=${JOBS:-$(nproc)}
export JOBS
prefix=$("$here/build-libs.sh")
# shellcheck source=emenv.sh
source "$here/emenv.sh"
export FH_WEB_PREFIX=$prefix
generator=()
[ -f "$build/CMakeCache.txt" ] || generator=(-G Ninja)
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/web-toolchain.cmake" \
  -DFH_WEB_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DFH_WERROR="${WERROR:-ON}" >/dev/null
cmake --build "$build" -j "$JOBS"
