#!/usr/bin/env bash
# CTest labels (beside e2e): gui printer
# The road of one typical use, end to end, on a fresh demo installation made
# by mkdemo, with both programs on the headless kit:
#   1. the shell starts; "Import BLENK Project file", the maize crop of the
#      first project, Step 3, OK: JOV.TXT, MASTER.WQX and CURDIR.INI are
#      written and DRUV is started with "on3";
#   2. the simulation button of the main window starts the HUNEX stand-in,
#      which writes model results for the four scenarios (waited for, bounded);
#   3. the shell, started on the project, opens dialog 102 and starts the
#      grapher from it: CURDIR.INI names the project at that moment;
#   4. the grapher (with its own script) loads each selected scenario, writes
#      the summary tables, draws views 10, 3, 5, 13 and 18, prints and exports
#      a metafile, which emf2svg-conv reads back, shows a summary table in
#      the text viewer (DOS-Tables) and ends;
#   5. the printed page reaches the CUPS PDF printer (the headless kit only
#      logs printer pages, so this step runs the grapher on the Qt backend
#      under a virtual X server and chooses Print from its menu);
#   6. the shell is closed: CURDIR.INI holds "Unset".
# A headless script cannot wait for an outside program, so each shell run
# ends when its script runs out (status 3) right after its last start, as a
# shell left open would; the last run closes the shell.
# Arguments: build folder, source folder.
BUILD=$1
SRC=$2
source "$SRC/tests/e2e/demo_lib.bash"
need Xvfb xdotool pdftotext emf2svg-conv

make_demo
echo "== 1. start the shell and import the maize crop of the first project (Step 3)"
run_noxt import 'push 101 1016
set 108 1026 2
set 108 1029 1
push 108 1
push 101 1002'
[ "$STATUS" == 3 ] && pass "the shell ran its script (status 3)" || fail "shell status $STATUS: $(tail -3 "$LOG")"
expect_log "main window captioned with the version" "\"ev\":\"show\",\"dialog\":101,\"x\":-1,\"y\":-1,\"field\":1004,\"type\":2,\"title\":\"$VERSION\""
expect_log "dialog 108 lists the projects" '"ev":"put","dialog":108,"field":1027,"entries":["Alphazine maize","Betanol cereals","Gammafos vines"],"selected":1'
expect_log "dialog 108 lists the crops" '"ev":"put","dialog":108,"field":1026,"entries":["hops","maize"],"selected":1'
expect_log "the main window shows the project" '"ev":"put","dialog":101,"field":1014,"value":"C:\\BLENKPROJECTS\\Alpha\\vask\\maize"'
expect_log "DRUV started with on3" "\"command\":\"C:\\\\BLENK\\\\VASK\\\\DRUV\\\\DRUV.exe on3\",\"flags\":0,\"argv\":[\"$VASK/DRUV/DRUV.exe\",\"on3\"],\"cwd\":\"$RUN\",\"ok\":true"
expect_log "HUNEX started" "\"command\":\"C:\\\\BLENK\\\\VASK\\\\progs\\\\HUNEX.exe\",\"flags\":0,\"argv\":[\"$VASK/progs/HUNEX.exe\"],\"cwd\":\"$RUN\",\"ok\":true"
expect_no_log "no message box" '"ev":"message"'
check_import_files
curdir_import | expect_bytes "$VASK/CURDIR.INI" "CURDIR.INI names the project (A100) and the version"

echo "== 2. the HUNEX stand-in writes the model results"
wait_for 60 hunex_done || die "HUNEX did not finish within 60 s: $(cat "$VASK/progs/standin.log" 2>&1)"
check_results
wait_for 20 druv_done || fail "DRUV did not finish"
grep -q "^druv \[on3\] cwd=$RUN\$" "$VASK/DRUV/standin.log" && grep -q '^druv finished: 4 supervisor file(s)' "$VASK/DRUV/standin.log" \
  && pass "DRUV ran with on3 in the shell's folder and wrote the four supervisor files" \
  || fail "DRUV: $(cat "$VASK/DRUV/standin.log" 2>&1)"

echo "== 3. the shell on the project: dialog 102 starts the grapher"
# The user makes the project the shell's start folder.
printf '%s\r\n' "$PROJECT_WIN" > "$VASK/STARTDIR.INI"
rm -f "$RUN/debug.txt"
K5M_LOG="$WORK/k5m.log"
printf '%s\n' "$K5M_SCRIPT" > "$WORK/k5m.script"
run_noxt grapher 'push 101 1006
push 102 1008' VASK_KIT_CHILD_SCRIPT="$WORK/k5m.script" VASK_KIT_CHILD_LOG="$K5M_LOG"
[ "$STATUS" == 3 ] && pass "the shell ran its script (status 3)" || fail "shell status $STATUS"
expect_log "dialog 102 shown" '{"ev":"show","dialog":102,"x":-1,"y":-1,"field":0,"type":3'
expect_log "the grapher started" "\"command\":\"C:\\\\BLENK\\\\VASK\\\\K5M\\\\K5M.exe\",\"flags\":0,\"argv\":[\"$VASK/K5M/K5M.exe\"],\"cwd\":\"$RUN\",\"ok\":true"
expect_no_log "no message box" '"ev":"message"'
curdir_shell | expect_bytes "$VASK/CURDIR.INI" "CURDIR.INI names the project (A120) when the grapher starts"

echo "== 4. the grapher's road"
wait_for 120 in_log "$K5M_LOG" '"ev":"exit"' || die "the grapher did not end within 120 s"
check_k5m_log "$K5M_LOG"
grep -qF "$PROJECT_WIN\\MASTER.WQX" "$RUN/debug.txt" 2>/dev/null \
  && pass "the grapher's debug file names MASTER.WQX of the project" || fail "debug.txt: $(cat "$RUN/debug.txt" 2>&1)"
check_tables
writer_done() { grep -q '^write finished' "$DRIVES/C/TORVEN/K5M/standin.log" 2>/dev/null; }
wait_for 20 writer_done || fail "the text viewer did not finish"
grep -qF "write [C:\BLENKPROJECTS\Alpha\vask\maize\R2C1.TAB] cwd=$RUN" "$DRIVES/C/TORVEN/K5M/standin.log" \
  && grep -q '^write finished: file shown' "$DRIVES/C/TORVEN/K5M/standin.log" \
  && pass "the text viewer stand-in showed R2C1.TAB" || fail "viewer: $(cat "$DRIVES/C/TORVEN/K5M/standin.log" 2>&1)"
check_metafile "$PROJECT/massbal.WMF" "Annual Mass Balance at Bottom of Soil Core (g/ha)" "Alphazine" "Year(s)"

echo "== 5. the print reaches the CUPS PDF printer"
start_pdf_printer
cat > "$WORK/print.sh" <<PRINT
#!/usr/bin/env bash
set -u
cd "$RUN"
VASK_KIT=qt VASK_DRIVES="$DRIVES" VASK_KIT_LOG="$WORK/k5m-qt.log" "$K5M" > "$WORK/k5m-qt.out" 2>&1 &
pid=\$!
win=
for i in \$(seq 1 100); do
  win=\$(xdotool search --name "KIRVA VASK Output Generator" 2>/dev/null | head -1)
  [ -n "\$win" ] && grep -q '"type":7' "$WORK/k5m-qt.log" 2>/dev/null && break
  sleep 0.1
done
[ -n "\$win" ] || { echo "no grapher window" >&2; kill \$pid; exit 1; }
sleep 0.5
xdotool windowfocus --sync "\$win" 2>/dev/null || true
xdotool key alt+p
for i in \$(seq 1 100); do grep -q '"device":"printer"' "$WORK/k5m-qt.log" && break; sleep 0.1; done
kill \$pid; wait \$pid 2>/dev/null
exit 0
PRINT
start_xvfb 1280x1024x24
QT_QPA_PLATFORM=xcb timeout 120 bash "$WORK/print.sh" || fail "the grapher on the Qt backend did not print"
LOG="$WORK/k5m-qt.log"
expect_log "a printer page" '"ev":"page","device":"printer","file":"","ok":true'
printed_pdf "Annual Mass Balance at Bottom of Soil Core" "$VERSION"

echo "== 6. close the shell"
run_noxt close 'push 101 2'
[ "$STATUS" == 0 ] && pass "the shell ends with status 0" || fail "shell status $STATUS"
curdir_unset | expect_bytes "$VASK/CURDIR.INI" 'CURDIR.INI holds "Unset" alone'
finish
