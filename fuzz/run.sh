#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 14 and runs each for a given time on
# the corpus kept in fuzz/corpus/<target>/, printing its execution count.
#
#   fuzz/run.sh [--merge] [seconds] [target...]
#
# Seconds default to 30; no target means all of them. New interesting inputs
# go to a scratch folder; --merge adds them (minimised) to the kept corpus.
# An input that finds a fault is saved under build-fuzz/artifacts/: once the
# code is fixed, add it to the target's corpus with a unit test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
merge=0
if [ "${1:-}" = --merge ]; then merge=1; shift; fi
seconds=${1:-30}
[ $# -gt 0 ] && shift
build=${CHRONELLE_FUZZ_BUILD:-$root/build-fuzz}

cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(sed -n 's/^chronelle_fuzzer(\([a-z_]*\).*/\1/p' "$root/fuzz/CMakeLists.txt")
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$build/artifacts"
failed=0
for target in "${targets[@]}"; do
  corpus=$root/fuzz/corpus/$target
  mkdir -p "$corpus"
  scratch=$(mktemp -d)
  log=$build/$target.log
  if "$build/$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
       "$scratch" "$corpus" >"$log" 2>&1; then
    runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log")
    found=$(find "$scratch" -type f | wc -l)
    printf '%-20s %10s runs in %s s, corpus %s inputs, %s new\n' \
      "$target" "$runs" "$seconds" "$(find "$corpus" -type f | wc -l)" "$found"
    if [ "$merge" = 1 ] && [ "$found" -gt 0 ]; then
      "$build/$target" -merge=1 -max_len=4096 "$corpus" "$scratch" >>"$log" 2>&1
    fi
  else
    failed=1
    echo "$target: FAULT FOUND (log: $log)" >&2
    grep -E 'property failed|ERROR|SUMMARY|runtime error|Test unit written' "$log" >&2 || tail -20 "$log" >&2
  fi
  rm -rf "$scratch"
done
exit $failed
