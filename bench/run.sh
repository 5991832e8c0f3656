#!/usr/bin/env bash
# Builds the benchmarks, runs them and writes bench/RESULTS.md. Run after ./test.sh,
# on a machine that is otherwise quiet: it takes about a quarter of an hour, ten
# minutes of which are the exactness run.
#
#   CHRONELLE_BENCH_BUILD   build folder (default build-bench)
#   CHRONELLE_BENCH_PARTS   store,startup,quiet,exactness,stats,tray,status,bigjournal,
#                           traynm,trayvolume (default: all);
#                           "quiet"
#                           also measures a connected minute on NetworkManager's mock,
#                           which "networkmanager" alone measures by itself; "stats"
#                           alone rewrites only the statistics section of RESULTS.md;
#                           "tray" (connected, the counter hidden in the tray) alone
#                           rewrites only its own section, and so do "traynm" (the
#                           same on NetworkManager's mock with traffic), "trayvolume"
#                           (the same without and with a volume allowance, side by
#                           side), "status"
#                           (`chronelle --status=json` against `vnstat --json`), and
#                           "bigjournal" (the statistics window on a 200 MB journal,
#                           generated and removed)
#   CHRONELLE_BENCH_EXACTNESS_SECONDS   length of the exactness run (default 600)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
chronelle_install_deps bench

begin=$(date +%s)
build=${CHRONELLE_BENCH_BUILD:-build-bench}
parts=${CHRONELLE_BENCH_PARTS:-store,startup,quiet,exactness,stats,tray,status,bigjournal,traynm,trayvolume}
chronelle_build "$build" -DCHRONELLE_BENCH=ON -DCHRONELLE_TESTS=OFF

out=$build/bench-results
[ "$parts" = store,startup,quiet,exactness,stats,tray,status,bigjournal,traynm,trayvolume ] && rm -rf "$out"
mkdir -p "$out"
start=$(date +%s)
cut -d' ' -f1-3 /proc/loadavg >"$out/load-start.txt"

if [[ ,$parts, == *,store,* ]]; then
  echo "Store and disconnection benchmarks..." >&2
  rm -rf "$out/data"
  CHRONELLE_BENCH_DATA="$out/data" "$build/bin/bench_store" \
    --benchmark_out="$out/store.json" --benchmark_out_format=json
fi

if [[ ,$parts, == *,stats,* ]]; then
  echo "Statistics window benchmarks..." >&2
  rm -rf "$out/stats-data"
  CHRONELLE_BENCH_DATA="$out/stats-data" "$build/bin/bench_stats" \
    --benchmark_out="$out/stats.json" --benchmark_out_format=json
  export CHRONELLE_BENCH_STATS_LOAD="$(cut -d' ' -f1-3 /proc/loadavg | sed 's/ /, /g')"
  if [ "$parts" = stats ]; then
    /usr/bin/python3 bench/report.py --update-stats bench/RESULTS.md "$out/stats.json"
    echo "bench/RESULTS.md: statistics section rewritten." >&2
    exit 0
  fi
fi

if [[ ,$parts, == *,bigjournal,* ]]; then
  echo "Statistics window on a 200 MB journal..." >&2
  rm -rf "$out/bigjournal-data"
  CHRONELLE_BENCH_DATA="$out/bigjournal-data" "$build/bin/bench_bigjournal" "$out/bigjournal.json"
  rm -rf "$out/bigjournal-data"
  export CHRONELLE_BENCH_BIGJOURNAL_LOAD="$(cut -d' ' -f1-3 /proc/loadavg | sed 's/ /, /g')"
  if [ "$parts" = bigjournal ]; then
    /usr/bin/python3 bench/report.py --update-bigjournal bench/RESULTS.md "$out/bigjournal.json"
    echo "bench/RESULTS.md: 200 MB journal section rewritten." >&2
    exit 0
  fi
fi

if [ "$parts" = tray ]; then
  echo "Connected, hidden in the tray..." >&2
  /usr/bin/python3 bench/drive.py "$build/bin/chronelle" "$build/bin/startwatch" \
    "$out/tray.json" --only tray
  /usr/bin/python3 bench/report.py --update-tray bench/RESULTS.md "$out/tray.json"
  echo "bench/RESULTS.md: tray section rewritten." >&2
  exit 0
fi

if [ "$parts" = traynm ]; then
  echo "Connected on NetworkManager with traffic, hidden in the tray..." >&2
  /usr/bin/python3 bench/drive.py "$build/bin/chronelle" "$build/bin/startwatch" \
    "$out/traynm.json" --only traynm
  /usr/bin/python3 bench/report.py --update-traynm bench/RESULTS.md "$out/traynm.json"
  echo "bench/RESULTS.md: NetworkManager tray section rewritten." >&2
  exit 0
fi

if [ "$parts" = trayvolume ]; then
  echo "Connected, hidden in the tray, without and with a volume allowance..." >&2
  /usr/bin/python3 bench/drive.py "$build/bin/chronelle" "$build/bin/startwatch" \
    "$out/trayvolume.json" --only trayvolume
  /usr/bin/python3 bench/report.py --update-trayvolume bench/RESULTS.md "$out/trayvolume.json"
  echo "bench/RESULTS.md: volume allowance tray section rewritten." >&2
  exit 0
fi

if [ "$parts" = status ]; then
  echo "chronelle --status against vnstat --json..." >&2
  /usr/bin/python3 bench/drive.py "$build/bin/chronelle" "$build/bin/startwatch" \
    "$out/status.json" --only status
  /usr/bin/python3 bench/report.py --update-status bench/RESULTS.md "$out/status.json"
  echo "bench/RESULTS.md: --status section rewritten." >&2
  exit 0
fi

program_parts=$(tr ',' '\n' <<<"$parts" | grep -Ev '^(store|stats|bigjournal)$' | paste -sd, || true)
if [ -n "$program_parts" ]; then
  echo "Program measurements ($program_parts)..." >&2
  /usr/bin/python3 bench/drive.py "$build/bin/chronelle" "$build/bin/startwatch" \
    "$out/program.json" --only "$program_parts" \
    --exactness-seconds "${CHRONELLE_BENCH_EXACTNESS_SECONDS:-600}"
fi

mkdir -p "$out/data"
end=$(date +%s)
CHRONELLE_BENCH_TIMES="$(( start - begin )) $(( end - start ))" \
CHRONELLE_BENCH_LOAD_START="$(cat "$out/load-start.txt")" \
  /usr/bin/python3 bench/report.py "$out/store.json" "$out/program.json" "$out/data" \
  "$out/stats.json" "$out/bigjournal.json" \
  >bench/RESULTS.md
echo "bench/RESULTS.md written: $(( start - begin )) s to install and build," \
     "$(( end - start )) s of measurements." >&2
