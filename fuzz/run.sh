#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 14 and runs each for a given time on
# the corpus kept in fuzz/corpus/<target>/, printing its execution count.
#
#   fuzz/run.sh [--merge] [seconds] [target...]
#
# Seconds default to 30; no target means all of them. The targets run side by
# side, one per processor. New interesting inputs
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

# One target: runs it, then prints its line (or its fault) into $build/$target.result.
run_target() {
  local target=$1
  local corpus=$root/fuzz/corpus/$target
  mkdir -p "$corpus"
  local scratch
  scratch=$(mktemp -d)
  local log=$build/$target.log result=$build/$target.result
  if "$build/$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
       "$scratch" "$corpus" >"$log" 2>&1; then
    local runs found
    runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log")
    found=$(find "$scratch" -type f | wc -l)
    printf '%-20s %10s runs in %s s, corpus %s inputs, %s new\n' \
      "$target" "$runs" "$seconds" "$(find "$corpus" -type f | wc -l)" "$found" >"$result"
    if [ "$merge" = 1 ] && [ "$found" -gt 0 ]; then
      "$build/$target" -merge=1 -max_len=4096 "$corpus" "$scratch" >>"$log" 2>&1
    fi
  else
    {
      echo "$target: FAULT FOUND (log: $log)"
      grep -E 'property failed|ERROR|SUMMARY|runtime error|Test unit written' "$log" || tail -20 "$log"
    } >"$result"
  fi
  rm -rf "$scratch"
}

# As many targets at once as there are processors, each for its full time.
jobs=$(nproc)
running=0
for target in "${targets[@]}"; do
  rm -f "$build/$target.result"
  run_target "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

failed=0
for target in "${targets[@]}"; do
  if grep -q 'FAULT FOUND' "$build/$target.result" 2>/dev/null; then
    failed=1
    cat "$build/$target.result" >&2
  elif [ -f "$build/$target.result" ]; then
    cat "$build/$target.result"
  else
    failed=1
    echo "$target: did not run (log: $build/$target.log)" >&2
  fi
done
exit $failed
