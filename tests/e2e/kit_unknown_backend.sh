#!/usr/bin/env bash
# Both programs refuse a VASK_KIT value that names no backend: the value on
# standard error, exit status 2, and nothing shown (no log is even started).
set -uo pipefail
build=$1
root=${TEST_TMPDIR:-${TMPDIR:-/tmp}}
tmp=$(mktemp -d "${root%/}/kit-unknown-backend-XXXXXX")
trap 'rm -rf "$tmp"' EXIT

for program in "$build/shell/noxt" "$build/PELLIX/k5m"; do
  name=$(basename "$program")
  (cd "$tmp" && env -u DISPLAY -u WAYLAND_DISPLAY VASK_KIT=qtt VASK_DRIVES="$tmp/drives" \
    VASK_KIT_LOG="$tmp/$name.jsonl" timeout 30 "$program" > "$tmp/$name.out" 2> "$tmp/$name.err")
  status=$?
  [ "$status" -eq 2 ] || { echo "FAIL: $name ended with status $status"; cat "$tmp/$name.err"; exit 1; }
  expected='kit: unknown VASK_KIT value "qtt": use "qt" or "headless"'
  [ "$(cat "$tmp/$name.err")" = "$expected" ] || { echo "FAIL: $name said: $(cat "$tmp/$name.err")"; exit 1; }
  [ ! -s "$tmp/$name.out" ] || { echo "FAIL: $name wrote to standard output"; exit 1; }
  [ ! -e "$tmp/$name.jsonl" ] || { echo "FAIL: $name started its log"; exit 1; }
done
echo PASS
