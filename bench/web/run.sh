#!/usr/bin/env bash
# The browser rows of `make bench`: SITE served by BUILD's fernhollow-time --site, then
# site_bench.mjs in headless Chromium, beside BUILD's desktop game in a window of the
# phone's pixels (1170x2532) on an X display of its own that holds it.
set -euo pipefail
site=$(realpath "$1")
build=$(realpath "$2")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tests=$here/../../tests/web
if [ ! -f "$tests/node_modules/.package-lock.json" ] || [ "$tests/package-lock.json" -nt "$tests/node_modules/.package-lock.json" ]; then
  (cd "$tests" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi
out=$(mktemp)
"$build/fernhollow-time" --bind 127.0.0.1 --port 0 --site "$site" >"$out" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$out"' EXIT
for _ in $(seq 200); do [ -s "$out" ] && break; sleep 0.05; done
page=$(head -n1 "$out")
run=(node "$here/site_bench.mjs" "${page%/Load_Time.php}" "$site")
if [ -x "$build/fernhollow" ] && command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x2600x24" "${run[@]}" "$build/fernhollow"
else
  echo "desktop rows: no $build/fernhollow, xvfb-run or xdotool"
  "${run[@]}"
fi
