#!/usr/bin/env bash
# tools/install-deps.sh on a made-up machine: dpkg-query, id, sudo and apt-get are
# fakes in a PATH of their own, so nothing is installed and no real sudo is asked.
set -euo pipefail
script=$(realpath "$1")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bin="$work/bin"
mkdir -p "$bin"
for tool in grep env; do ln -s "$(command -v "$tool")" "$bin/$tool"; done

# A package's status is the text in state/<name>; no file: installed; "unknown": not known.
cat >"$bin/dpkg-query" <<'SH'
#!/bin/sh
for a; do p=$a; done
if [ ! -f "$FAKE_STATE/$p" ]; then echo "install ok installed"; exit 0; fi
IFS= read -r s <"$FAKE_STATE/$p"
[ "$s" = unknown ] && exit 1
echo "$s"
SH
cat >"$bin/id" <<'SH'
#!/bin/sh
echo "$FAKE_UID"
SH
cat >"$bin/fake-sudo" <<'SH'
#!/bin/sh
echo "$*" >>"$FAKE_LOG/sudo"
exec "$@"
SH
# apt-get installs (marks installed) unless FAKE_APT_BROKEN is set.
cat >"$bin/apt-get" <<'SH'
#!/bin/sh
echo "$*" >>"$FAKE_LOG/apt-get"
[ "$1" = install ] || exit 0
[ -n "$FAKE_APT_BROKEN" ] && exit 0
for a; do case $a in -*|install) ;; *) echo "install ok installed" >"$FAKE_STATE/$a" ;; esac; done
SH
chmod +x "$bin"/*

failures=0
fail() { echo "FAIL [$case_name]: $*"; failures=$((failures + 1)); }

# case | uid | sudo present | apt-get broken | package=status ... | expected status | expected text | argument
run_case() {
  case_name=$1 uid=$2 with_sudo=$3 broken=$4 states=$5 want_status=$6 want_text=$7 argument=${8:-}
  rm -rf "$work/state" "$work/log" "$bin/sudo"
  mkdir -p "$work/state" "$work/log"
  [ "$with_sudo" = yes ] && ln -s fake-sudo "$bin/sudo"
  local s
  for s in $states; do echo "${s#*=}" | tr _ ' ' >"$work/state/${s%%=*}"; done
  local status=0
  PATH="$bin" FAKE_STATE="$work/state" FAKE_LOG="$work/log" FAKE_UID="$uid" FAKE_APT_BROKEN="$broken" \
    "$BASH" "$script" ${argument:+"$argument"} >"$work/out" 2>&1 || status=$?
  [ "$status" = "$want_status" ] || fail "status $status, expected $want_status: $(cat "$work/out")"
  if [ -n "$want_text" ]; then
    grep -qxF -- "$want_text" "$work/out" "$work/log/apt-get" 2>/dev/null || fail "no line '$want_text' in: $(cat "$work/out")"
  elif [ -s "$work/out" ]; then
    fail "expected no output, got: $(cat "$work/out")"
  fi
}

removed="libbox2d-dev=deinstall_ok_config-files xdotool=unknown"
run_case "all installed" 1000 no "" "" 0 ""
run_case "no root, no sudo" 1000 no "" "$removed" 1 \
  "  apt-get update && apt-get install -y --no-install-recommends libbox2d-dev xdotool"
[ ! -e "$work/log/apt-get" ] || fail "apt-get ran without root"
run_case "no root, sudo" 1000 yes "" "$removed" 0 "install -y -q --no-install-recommends libbox2d-dev xdotool"
grep -q "apt-get install" "$work/log/sudo" || fail "apt-get did not go through sudo"
run_case "root, install fails quietly" 0 no 1 "$removed" 1 "still not installed: libbox2d-dev xdotool"
run_case "half-installed is missing" 0 no "" "fonts-nanum=install_ok_half-configured" 0 \
  "install -y -q --no-install-recommends fonts-nanum"

# clang and libFuzzer are asked for only by --fuzz (make fuzz).
run_case "fuzz tools not needed" 0 no "" "clang=unknown libclang-rt-dev=unknown" 0 ""
run_case "fuzz tools asked for" 0 no "" "clang=unknown libclang-rt-dev=unknown" 0 \
  "install -y -q --no-install-recommends clang libclang-rt-dev" --fuzz

# The browser build's tools only with --web (make web); npm only where no npm is on PATH.
run_case "web tools not needed" 0 no "" "emscripten=unknown chromium=unknown" 0 ""
run_case "web tools asked for" 0 no "" "emscripten=unknown chromium=unknown npm=unknown" 0 \
  "install -y -q --no-install-recommends emscripten chromium npm" --web
run_case "an unknown option" 0 no "" "" 2 "unknown option: --wbe" --wbe

[ "$failures" -eq 0 ] && echo "all cases passed"
exit "$failures"
