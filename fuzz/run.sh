#!/usr/bin/env bash
# Runs each libFuzzer target of a fuzz build for SECONDS, starting from its seed corpus
# in fuzz/corpus/NAME; the corpus it grows stays in BUILD/corpus/NAME, each finding in
# BUILD/findings (replay one with `BUILD/fuzz_NAME FILE`). Prints a line per target
# and exits 1 when anything was found.
# usage: fuzz/run.sh BUILD SECONDS NAME...
set -uo pipefail
build=$1 seconds=$2
shift 2
source_dir=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$build/findings"
found=0
printf '%-10s %8s %12s %8s %6s %s\n' target seconds runs corpus found log
for name in "$@"; do
  work="$build/corpus/$name"
  log="$build/fuzz-$name.log"
  mkdir -p "$work"
  before=$(ls "$build/findings" | grep -c "^$name-" || true)
  # -timeout: one input running longer than that is a hang; -rss_limit_mb: a runaway.
  "$build/fuzz_$name" "$work" "$source_dir/corpus/$name" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1 -artifact_prefix="$build/findings/$name-" >"$log" 2>&1
  status=$?
  after=$(ls "$build/findings" | grep -c "^$name-" || true)
  runs=$(grep -ao 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  units=$(ls "$work" | wc -l)
  new=$((after - before))
  [ "$status" -ne 0 ] && [ "$new" -eq 0 ] && new="exit $status"
  [ "$new" != 0 ] && found=1
  printf '%-10s %8s %12s %8s %6s %s\n' "$name" "$seconds" "$runs" "$units" "$new" "$log"
done
if [ "$found" -ne 0 ]; then
  echo "findings:"
  ls -1 "$build/findings"
  exit 1
fi
