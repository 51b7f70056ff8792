#!/usr/bin/env bash
# A longer fuzzing run of every target (default ten minutes each), for use
# by hand or on a spare machine. Builds the targets with clang first.
#
#   tests/fuzz/run_long.sh [SECONDS_PER_TARGET] [BUILD_DIR]
#
# What a run finds stays in BUILD_DIR/tests/fuzz/work-long/<target>/: the
# grown corpus (worth merging into the seeds with -merge=1 when it adds
# coverage), the log, and any input that shows a finding. Every finding gets
# a regression test in tests/<layer>/failure_*_test.cpp.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-600}
build=${2:-$top/build/fuzz-long}
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g" -DVASK_FUZZ=ON -DVASK_BUILD_TESTS=OFF \
  -DVASK_BUILD_BENCH=OFF > /dev/null
cmake --build "$build" -j"$(nproc)" --target \
  $(cd "$top/tests/fuzz" && ls *_fuzz.cpp | sed 's/\.cpp$//')
exec bash "$top/tests/fuzz/run_fuzz.sh" "$build/tests/fuzz" "$seconds" "$build/tests/fuzz/work-long"
