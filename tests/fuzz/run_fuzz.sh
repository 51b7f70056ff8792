#!/usr/bin/env bash
# Runs every fuzz target of a build for a bounded time, a few at once, each
# from its seeds in tests/fuzz/corpus/<name>/ plus a scratch corpus that
# collects what it finds (the seeds in the tree are left as they are).
#
#   run_fuzz.sh FUZZ_DIR SECONDS [WORK_DIR]
#
# FUZZ_DIR holds the <name>_fuzz executables (a build with -DVASK_FUZZ=ON:
# <build>/tests/fuzz). WORK_DIR (default: FUZZ_DIR/work) receives the
# scratch corpora, the logs and any crashing input. Exit status 1 when a
# target reports a finding; the log and the input that shows it are named.
set -uo pipefail
dir=$(cd "$1" && pwd)
seconds=$2
work=${3:-$dir/work}
here=$(cd "$(dirname "$0")" && pwd)
jobs=${VASK_FUZZ_JOBS:-$(nproc)}
mkdir -p "$work"

here_supp="$here/../sanitizers/lsan.supp"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here_supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_one() {
  local exe=$1 name
  name=$(basename "$exe" _fuzz)
  mkdir -p "$work/$name/corpus" "$work/$name/findings"
  "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/$name/findings/" \
    "$work/$name/corpus" "$here/corpus/$name" > "$work/$name/log.txt" 2>&1
  local status=$?
  local runs
  runs=$(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/$name/log.txt" | grep -o '[0-9]*$')
  if [ $status -eq 0 ]; then
    echo "fuzz $name: ok, ${runs:-?} inputs in ${seconds}s"
  else
    echo "fuzz $name: FINDING (status $status); log $work/$name/log.txt"
    ls "$work/$name/findings/" 2>/dev/null | sed "s|^|  input: $work/$name/findings/|"
    grep -m3 -E 'ERROR|runtime error|check failed' "$work/$name/log.txt" | sed 's/^/  /'
  fi
  return $status
}
export -f run_one
export work seconds here

targets=("$dir"/*_fuzz)
if [ ! -x "${targets[0]}" ]; then
  echo "no fuzz targets in $dir" >&2
  exit 1
fi
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} > "$work/summary.txt"
status=$?
sort "$work/summary.txt"
passed=$(grep -c ': ok,' "$work/summary.txt")
failed=$(grep -c 'FINDING' "$work/summary.txt")
echo "fuzz targets: $passed passed, $failed failed"
[ $status -eq 0 ] && [ "$failed" -eq 0 ]
