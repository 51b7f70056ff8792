#!/usr/bin/env bash
# The main window's and the directory options' actions, run headless: the
# exact command lines started (argv as logged), CURDIR.INI as each started
# program finds it, button 1006 with "Unset" and with a folder holding only
# a.wqx, the restore, and the copy into a folder that already holds a project.
# Each run ends right after its last start (the script runs out, status 3), so
# the stand-in reads CURDIR.INI as the start left it.
BUILD=$1
source "$(dirname "$0")/shell_lib.bash"

version="NOXT e2e version"
version35=$(padded "$version" 35)
# curdir DIR: sets CURDIR_TEXT to CURDIR.INI naming DIR, with the version text
curdir() { CURDIR_TEXT="$(padded "$1" 120)"$'\r\n'"$version35"$'\r\n'; }

# expect_started NAME ARGS CURDIR-CONTENT LABEL
expect_started() {
  if wait_started "$1"; then
    expect_file_is "$STARTED/$1" "$1${2:+ $2}"$'\n'"$3" "$4"
  else
    fail "$4: $1 was not started"
  fi
}

echo "== button 1006 with Unset: the message only"
new_tree Unset "$version"
run_noxt 'push 101 1006'
expect_log "the message" '"title":"Warning","text":"Please select Project Directory"'
expect_no_log "nothing started" '"ev":"spawn"'
expect_no_log "no listing shows dialog 102" '"ev":"show","dialog":102'

echo "== button 1006 on a folder without a project: DRUV on, CURDIR.INI as it was"
new_tree 'C:\P0' "$version"
mkdir -p "$(host 'C:\P0')"
run_noxt 'push 101 1006'
expect_log "command line" '"command":"C:\\BLENK\\VASK\\DRUV\\DRUV.exe on"'
expect_log "argv" "\"argv\":[\"$VASK/DRUV/DRUV.exe\",\"on\"]"
curdir 'C:\P0'
expect_started DRUV.exe on "$CURDIR_TEXT" "DRUV finds CURDIR.INI as the start-up wrote it"

echo "== button 1006 on a folder holding only a.wqx, then copy"
new_tree 'C:\P1' "$version"
mkdir -p "$(host 'C:\P1')"; echo x > "$(host 'C:\P1')/a.wqx"
run_noxt 'push 101 1006
answer ok "C:\NEWPROJ"
push 102 1004'
expect_log "dialog 102 shown" '{"ev":"show","dialog":102,"x":-1,"y":-1,"field":0,"type":3'
expect_log "copy folder dialog" '"kind":"folder","title":"Copy MASTER.WQX to New Project Directory","flags":76,"name":"C:\\P1"'
expect_log "copy of a missing master.wqx fails quietly" '{"ev":"copy","from":"C:\\P1\\master.wqx","to":"C:\\NEWPROJ\\master.wqx","ok":false}'
expect_log "DRUV started" "\"argv\":[\"$VASK/DRUV/DRUV.exe\",\"on\"],\"cwd\":\"$DRIVES/C/NEWPROJ\""
expect_no_log "no message" '"ev":"message"'
curdir 'C:\NEWPROJ'
expect_started DRUV.exe on "$CURDIR_TEXT" "DRUV finds the new folder in CURDIR.INI"

echo "== restore: only x.run goes"
new_tree 'C:\P2' "$version"
p2=$(host 'C:\P2'); mkdir -p "$p2/step4"
for f in MASTER.WQX Vask.Vsk JOV.TXT x.run step4/inside.run; do echo data > "$p2/$f"; done
run_noxt 'push 102 1002'
for f in MASTER.WQX Vask.Vsk JOV.TXT step4/inside.run; do
  if [ -f "$p2/$f" ]; then pass "$f kept"; else fail "$f deleted"; fi
done
if [ -e "$p2/x.run" ]; then fail "x.run kept"; else pass "x.run deleted"; fi
curdir 'C:\P2'
expect_started DRUV.exe on "$CURDIR_TEXT" "DRUV after the restore finds the folder in CURDIR.INI"

echo "== copy into a folder that already holds a project"
new_tree 'C:\P3' "$version"
mkdir -p "$(host 'C:\P3')" "$(host 'C:\P4')"
echo m > "$(host 'C:\P3')/MASTER.WQX"; echo m > "$(host 'C:\P4')/old.wqx"; echo r > "$(host 'C:\P4')/old.run"
run_noxt 'answer ok "C:\P4"
push 102 1004'
if [ "$(count_log '"ev":"show","dialog":102')" == 1 ]; then pass "dialog 102 reappears"; else fail "dialog 102 not shown again"; fi
curdir 'C:\P3'
expect_file_is "$VASK/CURDIR.INI" "$CURDIR_TEXT" "CURDIR.INI still names the old folder"
expect_no_log "nothing started" '"ev":"spawn"'
expect_no_log "nothing copied" '"ev":"copy"'
if [ "$(count_log '"ev":"put","dialog":101,"field":1014')" == 1 ]; then pass "field 1014 not rewritten"; else fail "field 1014 rewritten"; fi

echo "== grapher and simulation from dialog 102"
new_tree 'C:\P5' "$version"
p5=$(host 'C:\P5'); mkdir -p "$p5"; echo m > "$p5/master.wqx"
run_noxt 'push 102 1008
push 102 1009'
expect_log "no scenario files" '"title":"Warning","text":"No Scenario files are available.  Please run VASK"'
expect_log "no supervisor files" '"title":"Warning","text":"No Execution Supervisor files are available.  Please run the input file generator"'
expect_no_log "nothing started" '"ev":"spawn"'
echo s > "$p5/r1.scn"
records "$VASK/CURDIR.INI" "stale"
run_noxt 'push 102 1008'
expect_log "grapher command line" '"command":"C:\\BLENK\\VASK\\K5M\\K5M.exe"'
expect_log "grapher argv" "\"argv\":[\"$VASK/K5M/K5M.exe\"]"
curdir 'C:\P5'
expect_started K5M.exe "" "$CURDIR_TEXT" "the grapher finds the folder in CURDIR.INI"
echo r > "$p5/r1.run"
records "$VASK/CURDIR.INI" "stale"
run_noxt 'push 102 1009'
expect_log "HUNEX command line" '"command":"C:\\BLENK\\VASK\\progs\\HUNEX.exe"'
curdir 'C:\P5'
expect_started HUNEX.exe "" "$CURDIR_TEXT" "HUNEX finds the folder in CURDIR.INI"

echo "== the main window's start buttons leave CURDIR.INI alone"
new_tree Unset "$version"
records "$VASK/CURDIR.INI" "stale"
run_noxt 'push 101 1002
push 101 1005'
expect_log "HUNEX" "\"command\":\"C:\\\\BLENK\\\\VASK\\\\progs\\\\HUNEX.exe\",\"flags\":0,\"argv\":[\"$VASK/progs/HUNEX.exe\"]"
expect_log "K5M" "\"command\":\"C:\\\\BLENK\\\\VASK\\\\K5M\\\\K5M.exe\",\"flags\":0,\"argv\":[\"$VASK/K5M/K5M.exe\"]"
expect_started HUNEX.exe "" "stale"$'\r\n' "HUNEX from dialog 101 finds CURDIR.INI unchanged"
expect_started K5M.exe "" "stale"$'\r\n' "K5M from dialog 101 finds CURDIR.INI unchanged"
# After a copy into a folder holding a project the project directory is the
# new folder while CURDIR.INI still names the old one: ZALP finds the old one.
new_tree 'C:\P7' "$version"
mkdir -p "$(host 'C:\P7')" "$(host 'C:\P8')"; echo m > "$(host 'C:\P8')/b.wqx"
run_noxt 'answer ok "C:\P8"
push 102 1004
push 101 1008'
expect_log "ZALP" "\"command\":\"C:\\\\BLENK\\\\VASK\\\\DRUV\\\\ZALP.exe\",\"flags\":0,\"argv\":[\"$VASK/DRUV/ZALP.exe\"],\"cwd\":\"$DRIVES/C/P8\""
curdir 'C:\P7'
expect_started ZALP.exe "" "$CURDIR_TEXT" "ZALP finds CURDIR.INI unchanged"

finish
