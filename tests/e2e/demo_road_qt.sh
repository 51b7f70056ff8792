#!/usr/bin/env bash
# CTest labels (beside e2e): gui printer
# The road of one typical use on the Qt backend under a virtual X server, in
# one run of the shell, driven as a user drives it: mouse clicks on the
# shell's buttons and keys on the grapher's menu (xdotool; the Qt backend
# takes no script). On a fresh demo installation:
#   the shell's main window (screenshot), "Import BLENK Project file",
#   dialog 108 with the maize crop picked (screenshot), OK: the import;
#   the simulation button: the HUNEX stand-in writes results (waited for);
#   the grapher button: k5m opens on the project (screenshot of its start
#   view), loads each scenario, draws views 10, 3, 5, 13 and 18, prints to
#   the CUPS PDF printer (pdftotext) and exports a metafile (emf2svg-conv);
#   Exit in the grapher, Escape in the shell: CURDIR.INI holds "Unset".
# The screenshots (the whole screen, import -window root, and the window cut
# out of it) stay in <build>/e2e-shots/demo_*.png (also the mass-balance
# table and the seasonal graph); the test fails when one
# is blank, and reads the texts back from them when tesseract is there.
# Arguments: build folder, source folder.
BUILD=$1
SRC=$2
source "$SRC/tests/e2e/demo_lib.bash"
need Xvfb xdotool import identify convert pdftotext emf2svg-conv
start_xvfb 1280x1024x24
export QT_QPA_PLATFORM=xcb
SHOTS="$BUILD/e2e-shots"
mkdir -p "$SHOTS"
rm -f "$SHOTS"/demo_*.png

# --- X helpers --------------------------------------------------------------
pids=()
at_exit 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done'

# find_window NAME-REGEX: the first visible window whose name matches (WIN)
find_window() {
  WIN=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
  [ -n "$WIN" ]
}
# find_untitled: a visible window without a name that is not the screen
# (dialog 108 has an empty caption) (WIN)
find_untitled() {
  local w
  WIN=
  for w in $(xdotool search --onlyvisible --name '^$' 2>/dev/null); do
    geometry "$w"
    if [ "$GW" -lt 1280 ]; then WIN=$w; return 0; fi
  done
  return 1
}
# windows: the visible windows, one a line (for failure messages)
windows() {
  local w
  for w in $(xdotool search --onlyvisible --name '.*' 2>/dev/null); do
    echo "$w '$(xdotool getwindowname "$w" 2>/dev/null)'"
  done | tr '\n' ' '
}
# geometry WIN: sets GX GY GW GH
geometry() {
  local WINDOW X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")"
  GX=$X; GY=$Y; GW=$WIDTH; GH=$HEIGHT
}
# click WIN DLG-W DLG-H X Y W H: clicks the middle of a field given in dialog
# units (the window is the dialog, DLG-W by DLG-H dialog units)
click() {
  geometry "$1"
  local x=$(( GX + ($4 * 2 + $6) * GW / ($2 * 2) )) y=$(( GY + ($5 * 2 + $7) * GH / ($3 * 2) ))
  xdotool mousemove --sync "$x" "$y" click 1
  sleep 0.4
}
# keys WIN KEY...: keyboard input to a window, one key at a time
keys() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  shift
  local k
  for k in "$@"; do xdotool key "$k"; sleep 0.4; done
}
# shot NAME WIN TEXT...: the whole screen into demo_NAME.png and the window
# into demo_NAME_window.png; fails when the window is blank, and when the
# text read back from it lacks one of the TEXTs (one word each is enough)
shot() {
  local name=$1 win=$2 root="$SHOTS/demo_$1.png" cut="$SHOTS/demo_$1_window.png"
  shift 2
  sleep 0.8
  geometry "$win"
  import -window root "$root"
  convert "$root" -crop "${GW}x${GH}+${GX}+${GY}" +repage "$cut"
  local colours spread
  colours=$(identify -format '%k' "$cut")
  spread=$(identify -format '%[fx:standard_deviation]' "$cut")
  echo "$name: ${GW}x${GH}, $colours colours, spread $spread"
  if [ "$colours" -le 8 ] || awk -v s="$spread" 'BEGIN { exit !(s < 0.02) }'; then
    fail "the screenshot $name is blank"; return
  fi
  pass "screenshot $name is not blank"
  command -v tesseract >/dev/null || { echo "tesseract missing: texts not read back"; return; }
  convert "$cut" -resize 200% -colorspace Gray "$WORK/ocr.png"
  OMP_THREAD_LIMIT=1 tesseract "$WORK/ocr.png" "$WORK/ocr" >/dev/null 2>&1 || true
  local text t
  text=$(tr -s ' \n' ' ' < "$WORK/ocr.txt" 2>/dev/null || true)
  for t in "$@"; do
    case "$text" in *"$t"*) ;; *) fail "$name: '$t' not legible; read back: $text"; return ;; esac
  done
  pass "$name: legible ($*)"
}

# --- the road ----------------------------------------------------------------
make_demo
NOXT_LOG="$WORK/noxt-qt.log"
K5M_LOG="$WORK/k5m-qt.log"
(cd "$RUN" && VASK_KIT=qt VASK_DRIVES="$DRIVES" VASK_KIT_LOG="$NOXT_LOG" VASK_KIT_CHILD_LOG="$K5M_LOG" \
   VASK_STANDIN_NO_VIEWER=1 exec "$NOXT" > "$WORK/noxt.out" 2>&1) &
noxt_pid=$!
pids+=("$noxt_pid")

echo "== the shell's main window"
wait_for 20 find_window "^$VERSION\$" || die "no window captioned '$VERSION': $(cat "$WORK/noxt.out")"
MAIN=$WIN
shot shell_main "$MAIN" "Import BLENK Project" "Current Project Directory" "Unset"
LOG=$NOXT_LOG

echo "== import: dialog 108, the maize crop, Step 3, OK"
click "$MAIN" 380 272 2 8 112 18                       # 1016 "Import BLENK Project file"
wait_for 10 in_log "$NOXT_LOG" '"ev":"show","dialog":108' || die "dialog 108 not shown"
wait_for 10 find_untitled || die "no window for dialog 108: $(windows)"
D108=$WIN
click "$D108" 300 232 14 54 272 10                     # list 1026: open it, take the next entry
keys "$D108" Down Return
wait_for 5 in_log "$NOXT_LOG" '"type":10,"info":[108,0,1026,' || fail "the crop list reported no change"
shot shell_dialog108 "$D108" "Select BLENK Project" "Alphazine maize" "maize" "STEP 3"
click "$D108" 300 232 120 208 60 16                    # OK
wait_for 20 in_log "$NOXT_LOG" '"ev":"spawn","command":"C:\\BLENK\\VASK\\DRUV\\DRUV.exe on3"' \
  || die "DRUV was not started with on3"
expect_log "the main window shows the project" '"ev":"put","dialog":101,"field":1014,"value":"C:\\BLENKPROJECTS\\Alpha\\vask\\maize"'
check_import_files
curdir_import | expect_bytes "$VASK/CURDIR.INI" "CURDIR.INI names the project (A100) and the version"

echo "== the simulation button"
click "$MAIN" 380 272 48 232 30 28                     # 1002
wait_for 60 hunex_done || die "HUNEX did not finish within 60 s: $(cat "$VASK/progs/standin.log" 2>&1)"
check_results

echo "== the grapher button"
click "$MAIN" 380 272 82 232 30 28                     # 1005
expect_log "K5M started" "\"argv\":[\"$VASK/K5M/K5M.exe\"],\"cwd\":\"$RUN\",\"ok\":true"
curdir_import | expect_bytes "$VASK/CURDIR.INI" "CURDIR.INI as the grapher finds it"
wait_for 30 find_window '^KIRVA VASK Output Generator$' || die "no grapher window"
GRAPHER=$WIN
wait_for 20 in_log "$K5M_LOG" '"ev":"event","type":7' || die "the grapher drew nothing"
shot grapher_start "$GRAPHER" "Annual Mass Balance" "Mass" "Year"

echo "== the grapher's road: scenarios, views, print, export"
LOG=$K5M_LOG
keys "$GRAPHER" alt+s Return alt+s Down Return alt+s Down Down Return alt+s Down Down Down Return
keys "$GRAPHER" alt+g Return alt+t Return
wait_for 10 in_log "$K5M_LOG" '"type":2,"info":[0,40010,' || die "the mass-balance table was not chosen"
shot grapher_table "$GRAPHER" "Annual Mass Balance" "Year" "Runoff"
keys "$GRAPHER" alt+t Down Return alt+g Down Return alt+g Down Down Return
for id in 40034 40035 40036 40037 40021 40010 40017 40023 40013; do
  wait_for 10 in_log "$K5M_LOG" "\"type\":2,\"info\":[0,$id," || fail "menu command $id did not arrive"
done
shot grapher_season "$GRAPHER" "Seasonal" "Julian Day"
check_tables
start_pdf_printer
keys "$GRAPHER" alt+p
wait_for 20 in_log "$K5M_LOG" '"ev":"page","device":"printer"' || fail "nothing printed"
expect_log "the page went to the printer" '"ev":"page","device":"printer","file":"","ok":true'
printed_pdf "Seasonal VASK Loading to ZEBROL" "Julian Day"
# Export has no key of its own: walk the menu bar from Scenario to it.
keys "$GRAPHER" alt+s Escape Right Right Right Right Right Right Return
wait_for 10 find_window '^Save a Graph$' || die "no save dialog for the export"
keys "$WIN" s e a s o n Return
wait_for 10 in_log "$K5M_LOG" '"ev":"page","device":"metafile"' || die "no metafile written"
expect_log "the metafile" '"result":"C:\\BLENKPROJECTS\\Alpha\\VASK\\Maize\\season.WMF"'
check_metafile "$PROJECT/season.WMF" "Seasonal VASK Loading to ZEBROL" "Julian Day"

echo "== close both programs"
keys "$GRAPHER" alt+x
wait_for 10 in_log "$K5M_LOG" '{"ev":"exit","status":0}' && pass "the grapher ends (Exit)" || fail "the grapher did not end"
keys "$MAIN" Escape
wait_for 10 in_log "$NOXT_LOG" '{"ev":"exit","status":0}' && pass "the shell ends (Escape)" || fail "the shell did not end"
wait "$noxt_pid" 2>/dev/null || true
curdir_unset | expect_bytes "$VASK/CURDIR.INI" 'CURDIR.INI holds "Unset" alone'
LOG=$K5M_LOG; expect_no_log "no kit error in the grapher" '"ev":"error"'
LOG=$NOXT_LOG; expect_no_log "no kit error in the shell" '"ev":"error"'
finish
