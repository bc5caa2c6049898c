#!/usr/bin/env bash
# The browser build played in Debian's headless Chromium (site_test.mjs): SITE served
# with its time server by BUILD's fernhollow-time --site on a free loopback port; the
# screen check runs BUILD's fernhollow and fh_screen_compare.
#   tests/web/run.sh SITE BUILD        FILTER=word runs only the tests named so
#   FH_WEB_KEEP=1 keeps the work folder: the page's and the desktop's shots, diff-*.png
set -euo pipefail
site=$(realpath "$1")
build=$(realpath "$2")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[ -f "$site/index.html" ] || { echo "no site in $site: make web" >&2; exit 1; }
command -v chromium >/dev/null || { echo "no chromium: tools/install-deps.sh --web" >&2; exit 1; }

# The driver as the lock file pins it; it brings no browser of its own.
if [ ! -f "$here/node_modules/.package-lock.json" ] || [ "$here/package-lock.json" -nt "$here/node_modules/.package-lock.json" ]; then
  (cd "$here" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi

work=$(mktemp -d)
server=
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  [ -n "${FH_WEB_KEEP:-}" ] && echo "kept $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT
"$build/fernhollow-time" --bind 127.0.0.1 --port 0 --site "$site" >"$work/server" &
server=$!
for _ in $(seq 200); do [ -s "$work/server" ] && break; sleep 0.05; done
page=$(head -n1 "$work/server")
[ -n "$page" ] || { echo "the time server did not start" >&2; exit 1; }
mkdir -p "$work/run"
node "$here/site_test.mjs" --origin "${page%/Load_Time.php}" --site "$site" --build "$build" --work "$work/run" ${FILTER:+--filter "$FILTER"}
