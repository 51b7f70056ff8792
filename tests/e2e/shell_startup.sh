#!/usr/bin/env bash
# The shell's start-up and shut-down, run headless on small installation
# trees: STARTDIR.INI missing, "Unset", " Unset" and longer than 120
# characters; CURDIR.INI missing at start-up; the single "Unset" record that
# the shut-down leaves.
BUILD=$1
source "$(dirname "$0")/shell_lib.bash"

unset120=$(padded Unset 120)
version="NOXT e2e version"
version35=$(padded "$version" 35)

echo "== STARTDIR.INI missing"
new_tree -
records "$VASK/CURDIR.INI" "old project" "old version"
run_noxt 'push 101 2'
expect_status 0
expect_file_is "$VASK/STARTDIR.INI" "$unset120"$'\r\n' "STARTDIR.INI created holding Unset and 115 blanks"
expect_log "field 1014 shows Unset" "\"field\":1014,\"value\":\"Unset\""
expect_log "caption is the version text" "{\"ev\":\"title\",\"dialog\":101,\"text\":\"$version\"}"
expect_file_is "$VASK/CURDIR.INI" "$unset120"$'\r\n' "shut-down leaves the single record Unset"

echo "== STARTDIR.INI holding Unset: CURDIR.INI untouched at start-up"
new_tree Unset
records "$VASK/CURDIR.INI" "kept as it is"
run_noxt ''   # the script ends at once: no shut-down
expect_status 3
expect_file_is "$VASK/CURDIR.INI" "kept as it is"$'\r\n' "CURDIR.INI not written"
expect_log "main window shown" '{"ev":"show","dialog":101'
expect_no_log "no message" '"ev":"message"'

echo "== STARTDIR.INI holding \" Unset\": taken as a folder path"
new_tree " Unset"
run_noxt ''
expect_file_is "$VASK/CURDIR.INI" "$(padded ' Unset' 120)"$'\r\n'"$version35"$'\r\n' "CURDIR.INI names ' Unset'"

echo "== STARTDIR.INI longer than 120 characters"
long='C:\'$(printf 'd%.0s' $(seq 1 150))
new_tree "$long"
run_noxt 'push 101 1006'   # DRUV starts on the project directory as published
expect_file_is "$VASK/CURDIR.INI" "${long:0:120}"$'\r\n'"$version35"$'\r\n' "only the first 120 characters"
if wait_started DRUV.exe; then
  expect_file_is "$STARTED/DRUV.exe" "DRUV.exe on"$'\n'"${long:0:120}"$'\r\n'"$version35"$'\r\n' \
    "DRUV started with 'on' finds the first 120 characters in CURDIR.INI"
else
  fail "DRUV was not started"
fi
expect_log "field 1014 holds the first 120 characters" "\"field\":1014,\"value\":\"${long:0:2}\\\\${long:3:117}\"}"

echo "== CURDIR.INI missing at start-up with a known project directory"
new_tree 'C:\PROJ' "$version" nocurdir
run_noxt 'push 101 2'
expect_status 0
if [ "$(count_log '"text":"Error opening CURDIR.INI file.  File will be created"')" == 1 ]; then
  pass "one message before the file is created"
else
  fail "expected exactly one CURDIR.INI message"
fi
expect_log "the message is titled Error" '"title":"Error","text":"Error opening CURDIR.INI file.  File will be created"'
expect_file_is "$VASK/CURDIR.INI" "$unset120"$'\r\n' "after the shut-down: the single Unset record"

echo "== CURDIR.INI missing: the two records written at start-up"
new_tree 'C:\PROJ' "$version" nocurdir
run_noxt ''
expect_file_is "$VASK/CURDIR.INI" "$(padded 'C:\PROJ' 120)"$'\r\n'"$version35"$'\r\n' "created with two records"

echo "== CURDIR.INI missing at shut-down: the fatal message, status 1"
new_tree Unset "$version" nocurdir
run_noxt 'push 101 2'
expect_status 1
expect_log "a fatal message" '"ev":"message"'

finish
