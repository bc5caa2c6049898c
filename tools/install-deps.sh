#!/usr/bin/env bash
# Installs the Debian packages the game builds, runs and tests with; with --fuzz also
# clang and its libFuzzer, which only `make fuzz` uses; with --web also emscripten,
# the tools that build the browser's libraries from Debian's source packages, fonttools
# that cuts the fonts, and chromium with its driver for the browser tests.
# Does nothing when every package is already installed. Without root and without
# sudo it prints the command to run as root and exits with status 1.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libbox2d-dev libsqlite3-dev libboost-dev
  libcurl4-openssl-dev libcpp-httplib-dev nlohmann-json3-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-nanum xvfb xauth xdotool
  librsvg2-bin desktop-file-utils
  lintian help2man appstream
)
for option in "$@"; do
  case "$option" in
    --fuzz) packages+=(clang libclang-rt-dev) ;;
    --web) packages+=(emscripten dpkg-dev python3-fonttools python3-brotli
                      chromium chromium-driver ninja-build)
            # npm comes with some nodejs builds; Debian's own only where none is
            command -v npm >/dev/null 2>&1 || packages+=(npm) ;;
    *) echo "unknown option: $option" >&2; exit 2 ;;
  esac
done

# Only "install ok installed" counts: a package removed with its configuration files
# left behind reads "deinstall ok config-files" and is not there.
installed() {
  local status
  status=$(dpkg-query -W -f='${Status}\n' "$1" 2>/dev/null || true)
  grep -qx 'install ok installed' <<<"$status"
}

missing_of() {
  local p
  for p in "$@"; do
    installed "$p" || echo "$p"
  done
}

mapfile -t missing < <(missing_of "${packages[@]}")
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "missing packages: ${missing[*]}" >&2
  echo "run as root:" >&2
  echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi

echo "installing: ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"

mapfile -t still < <(missing_of "${missing[@]}")
if [ ${#still[@]} -gt 0 ]; then
  echo "still not installed: ${still[*]}" >&2
  exit 1
fi
