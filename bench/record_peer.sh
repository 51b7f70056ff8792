#!/usr/bin/env bash
# Compares the record-file layer with gfortran's formatted READ and WRITE of
# the same records (6E12.4, 13E12.4 and the daily series record), side by side
# in one run, and prints the throughput ratio of each case. Both sides are
# timed in wall time (records per second of elapsed time).
#
#   bench/record_peer.sh [BUILD_DIR]
#
# BUILD_DIR holds (or receives) bench/record_bench; the default is build/bench
# of the source tree. One line per case: its name, the best records per
# second of ours and of gfortran, the ratio of the bests, then the worst
# rate of ours and of gfortran (the spread over the rounds). The last line is
# one JSON object with the smallest ratio:
#   {"name":"record_io","ratio":R,"goal":10,"met":true|false}
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build/bench}
records=${RECORD_PEER_RECORDS:-200000}
goal=10

command -v gfortran >/dev/null || { echo "gfortran is not installed" >&2; exit 2; }

if [ ! -x "$build/bench/record_bench" ]; then
  [ -f "$build/CMakeCache.txt" ] || cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target record_bench >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gfortran -O2 -o "$work/record_peer" "$top/bench/peer/record_peer.f90"

# Alternate the two programs a few times and keep each one's best run, so that
# a busy machine slows both alike rather than one of them.
: >"$work/peer.out"
: >"$work/ours.csv"
for round in $(seq "${RECORD_PEER_ROUNDS:-3}"); do
  "$work/record_peer" "$work/peer.txt" "$records" >>"$work/peer.out"
  TEST_TMPDIR="$work" "$build/bench/record_bench" --benchmark_format=csv --benchmark_min_time=0.5 \
    2>/dev/null >>"$work/ours.csv"
done

awk -v goal="$goal" '
  FNR == NR && FILENAME ~ /peer.out$/ {
    if (!($1 in peer)) { order[++n] = $1; peer_worst[$1] = $2 }
    if ($2 > peer[$1]) peer[$1] = $2
    if ($2 < peer_worst[$1]) peer_worst[$1] = $2
    next
  }
  /^name,/ {
    for (i = 1; i <= NF; ++i) if ($i == "items_per_second") col = i
    next
  }
  col {
    name = $1; gsub(/"/, "", name); sub(/\/real_time$/, "", name)
    if (!(name in ours)) ours_worst[name] = $col
    if ($col > ours[name]) ours[name] = $col
    if ($col < ours_worst[name]) ours_worst[name] = $col
  }
  END {
    printf "%-16s %14s %14s %8s %14s %14s\n", "case", "ours rec/s", "gfortran rec/s", "ratio", "ours worst", "gfortran worst"
    min = -1
    for (k = 1; k <= n; ++k) {
      c = order[k]
      if (!(c in ours) || peer[c] <= 0) { printf "%-16s missing\n", c; min = 0; continue }
      r = ours[c] / peer[c]
      printf "%-16s %14.0f %14.0f %8.2f %14.0f %14.0f\n", c, ours[c], peer[c], r, ours_worst[c], peer_worst[c]
      if (min < 0 || r < min) min = r
    }
    if (min < 0) min = 0
    printf "{\"name\":\"record_io\",\"ratio\":%.2f,\"goal\":%d,\"met\":%s}\n", min, goal, (min >= goal ? "true" : "false")
  }
' "$work/peer.out" FS=, "$work/ours.csv"
