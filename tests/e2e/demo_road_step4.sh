#!/usr/bin/env bash
# The other road through the demo, headless: the two-compound project Beta
# (winter cereals, R1 and R3, an application window over the year's end)
# imported with the Step 4 calculation; the simulation started from the
# directory-options dialog (102, button 1009), which needs the execution
# supervisor files that the DRUV stand-in writes; the grapher started from
# the main window's button; metabolite 1 chosen in the grapher; the shell
# closed. As in demo_road.sh each shell run ends when its script runs out
# (status 3) right after its last start; the last run closes the shell.
# Arguments: build folder, source folder.
BUILD=$1
SRC=$2
source "$SRC/tests/e2e/demo_lib.bash"

STEP4_WIN='C:\BLENKPROJECTS\Beta\vask\cereals_winter\step4'
STEP4="$DRIVES/C/BLENKPROJECTS/Beta/VASK/Cereals_winter/step4"
curdir_step4() { printf '%s\r\n%s\r\n' "$(padded "$STEP4_WIN" "$1")" "$(padded "$VERSION" 35)"; }

make_demo
echo "== import of the second project with the Step 4 calculation"
run_noxt import 'push 101 1016
set 108 1027 2
change 108 1027
set 108 1029 2
push 108 1'
[ "$STATUS" == 3 ] && pass "the shell ran its script (status 3)" || fail "shell status $STATUS: $(tail -3 "$LOG")"
expect_log "the crops of the second project" '"ev":"put","dialog":108,"field":1026,"entries":["cereals_winter"],"selected":1'
expect_log "its location" '"ev":"put","dialog":108,"field":1014,"value":"C:\\BLENKPROJECTS\\Beta'
expect_log "the project index" '"ev":"put","dialog":108,"field":1020,"value":2'
expect_log "the main window shows the step4 folder" "\"ev\":\"put\",\"dialog\":101,\"field\":1014,\"value\":\"${STEP4_WIN//\\/\\\\}\""
expect_log "DRUV started with on4" "\"argv\":[\"$VASK/DRUV/DRUV.exe\",\"on4\"]"
[ -d "$STEP4" ] && pass "the step4 folder is made" || fail "no step4 folder"
grep -qxF "$STEP4_WIN"$'\r' "$RUN/debug.txt" 2>/dev/null && pass "the debug file names the step4 folder" \
  || fail "debug.txt: $(cat "$RUN/debug.txt" 2>&1)"
master="$STEP4/MASTER.WQX"
grep -q '^SCENARIO       : 1010' "$master" && pass "MASTER.WQX: R1 and R3" || fail "MASTER.WQX scenario flags"
grep -q '^CHEMICAL       : 2' "$master" && pass "MASTER.WQX: two compounds" || fail "MASTER.WQX compounds"
grep -q '^  Chemical Name: Betanol             Betanol acid' "$master" && pass "MASTER.WQX: parent and metabolite" \
  || fail "MASTER.WQX chemical names"
# The window runs from day 300 over the year's end to day 30: every date that
# JOV.TXT reports lies from late October to January.
dates=$(awk -v RS='\r\n' '/^Application dates selected by JOV/ { for (i = 6; i <= NF; i++) print $i }' "$STEP4/JOV.TXT")
bad=$(printf '%s\n' "$dates" | grep -v -e '-Oct-' -e '-Nov-' -e '-Dec-' -e '-Jan-' || true)
[ -n "$dates" ] && [ -z "$bad" ] && pass "JOV.TXT dates inside the window over the year's end: $(echo $dates)" \
  || fail "JOV.TXT dates: '$dates'"
curdir_step4 100 | expect_bytes "$VASK/CURDIR.INI" "CURDIR.INI names the step4 folder (A100)"
wait_for 20 druv_done || die "DRUV did not finish"
grep -q '^druv finished: 2 supervisor file(s)' "$VASK/DRUV/standin.log" && [ -f "$STEP4/R1VASK.RUN" ] && [ -f "$STEP4/R3VASK.RUN" ] \
  && pass "DRUV wrote the supervisor files of R1 and R3" || fail "DRUV: $(cat "$VASK/DRUV/standin.log")"

echo "== the simulation from dialog 102"
printf '%s\r\n' "$STEP4_WIN" > "$VASK/STARTDIR.INI"
printf 'stale\r\n' > "$VASK/CURDIR.INI"
run_noxt simulate 'push 101 1006
push 102 1009'
[ "$STATUS" == 3 ] && pass "the shell ran its script (status 3)" || fail "shell status $STATUS"
expect_log "dialog 102 shown" '{"ev":"show","dialog":102,'
expect_log "HUNEX started" "\"argv\":[\"$VASK/progs/HUNEX.exe\"],\"cwd\":\"$RUN\",\"ok\":true"
expect_no_log "no message box" '"ev":"message"'
curdir_step4 120 | expect_bytes "$VASK/CURDIR.INI" "CURDIR.INI names the step4 folder (A120) when HUNEX starts"
wait_for 60 hunex_done || die "HUNEX did not finish within 60 s"
missing=
for f in R1VASK.SCN R1C1VASK.ACN R1C2VASK.ACN R1C2VASK.AMB R1HYVASK.AHY 1C1VAS.ZTS \
         R3VASK.SCN R3C1VASK.ACN R3C2VASK.ACN R3C2VASK.AMB R3HYVASK.AHY 3C1VAS.ZTS CNC-80.ANN; do
  [ -s "$STEP4/$f" ] || missing="$missing $f"
done
[ -z "$missing" ] && pass "model results of R1 and R3 for both compounds" || fail "missing results:$missing"
[ ! -e "$STEP4/R2VASK.SCN" ] && pass "no results of unselected scenarios" || fail "results of R2 written"

echo "== the grapher from the main window: metabolite 1"
K5M_LOG="$WORK/k5m.log"
printf '%s\n' 'menu 40036
menu 40034
menu 40011
set 101 1007 2
push 101 1
menu 40010
menu 40002' > "$WORK/k5m.script"
run_noxt grapher 'push 101 1005' VASK_KIT_CHILD_SCRIPT="$WORK/k5m.script" VASK_KIT_CHILD_LOG="$K5M_LOG"
expect_log "the grapher started" "\"argv\":[\"$VASK/K5M/K5M.exe\"],\"cwd\":\"$RUN\",\"ok\":true"
wait_for 120 in_log "$K5M_LOG" '"ev":"exit"' || die "the grapher did not end within 120 s"
LOG=$K5M_LOG
expect_log "R2 removed from the menu" '{"ev":"menu-delete","id":40035}'
expect_log "R4 removed from the menu" '{"ev":"menu-delete","id":40037}'
expect_no_log "R1 kept" '{"ev":"menu-delete","id":40034}'
expect_log "metabolite 1 can be chosen" '{"ev":"state","dialog":101,"field":1008,"state":1}'
expect_log "metabolite 2 cannot" '{"ev":"state","dialog":101,"field":1009,"state":0}'
expect_log "the graph of metabolite 1" '"text":"CROP: Cereals, winter  SCENARIO: Betanol acid/Chateaudun"'
expect_log "the table of metabolite 1" '"text":"Scenario - Betanol acid/Chateaudun,  Crop - Cereals, winter"'
expect_log "the grapher ends normally" '{"ev":"exit","status":0}'
expect_no_log "no kit error" '"ev":"error"'
for s in 1 3; do
  for c in 1 2; do
    tab="$STEP4/R${s}C${c}.TAB"
    # With two compounds the tables begin with the concentration block.
    if [ "$(head -1 "$tab" 2>/dev/null)" == $'Concentration Summary\r' ] && grep -q '^Hydrology Summary (cm)' "$tab"; then
      pass "summary table R${s}C${c}.TAB"
    else fail "summary table R${s}C${c}.TAB: $(head -2 "$tab" 2>&1)"; fi
  done
done
cmp -s "$STEP4/R1C1.TAB" "$STEP4/R1C2.TAB" && fail "the two compounds' tables are the same" \
  || pass "each compound has its own table"

echo "== close the shell"
run_noxt close 'push 101 2'
[ "$STATUS" == 0 ] && pass "the shell ends with status 0" || fail "shell status $STATUS"
curdir_unset | expect_bytes "$VASK/CURDIR.INI" 'CURDIR.INI holds "Unset" alone'
finish
