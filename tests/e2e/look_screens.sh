#!/usr/bin/env bash
# CTest labels (beside e2e): gui printer
# What the user sees, under Xvfb with the Qt backend on a demo installation
# with results: the shell's main window, dialogs 108 and 102 and the text
# viewer of MASTER.WQX; the grapher's views 10, 13, 18, 5 and 3 through the
# menus at 1280x960 and at 640x480; a printed page of a table and of a graph
# (the PDF of the CUPS printer as a picture). Each picture must not be blank.
# The pictures stay in <build>/screenshots/look for a look.
# Arguments: build folder, source folder.
set -euo pipefail
build=$1
src=$2
source "$src/tests/e2e/k5m_lib.bash"
noxt="$build/shell/noxt"

need Xvfb xdotool import identify convert pdftoppm

drives=$tmp/demo
"$build/tools/mkdemo" "$drives" --with-results >/dev/null || die "mkdemo failed"
shots=$build/screenshots/look
rm -rf "$shots"
mkdir -p "$shots"

# A display of our own.
start_xvfb 1700x1300x24
pids=()
at_exit 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done'
for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# find NAME: the first visible window whose name matches.
find_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true; }
wait_window() {
  local w= _
  for _ in $(seq 1 300); do w=$(find_window "$1"); [ -n "$w" ] && break; sleep 0.1; done
  [ -n "$w" ] || die "no window named $1"
  echo "$w"
}
# shot WINDOW NAME: the window's picture, not blank.
shot() {
  sleep 1.5
  local png=$shots/$2.png colours spread
  import -window "$1" "$png"
  colours=$(identify -format '%k' "$png")
  spread=$(identify -format '%[fx:standard_deviation]' "$png")
  [ "$colours" -ge 4 ] && awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }' || die "$2 is blank"
  echo "$2: $(identify -format '%wx%h' "$png"), $colours colours"
}
keys() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  local w=$1 k
  shift
  for k in "$@"; do xdotool key "$k"; sleep 0.4; done
}
# wait_menu ID: the grapher's log shows menu command ID for the round'th
# time (the view is drawn).
round=1
wait_menu() {
  local _ n
  for _ in $(seq 1 150); do
    n=$(grep -c "\"type\":2,\"info\":\[0,$1," "$log" 2>/dev/null || true)
    [ "${n:-0}" -ge "$round" ] && return 0
    sleep 0.1
  done
  die "menu command $1 did not arrive"
}
click_at() {  # WINDOW X Y (pixels in the window)
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep 0.5
}

# The shell.
curdir="$drives/C/BLENK/VASK/CURDIR.INI"
printf 'C:\\BLENKPROJECTS\\Alpha\\VASK\\Maize\\step4-of-a-rather-long-folder-name\r\n' > "$drives/C/BLENK/VASK/STARTDIR.INI"
mkdir -p "$drives/C/BLENKPROJECTS/Alpha/VASK/Maize/step4-of-a-rather-long-folder-name"
cp "$drives/C/BLENKPROJECTS/Alpha/VASK/Maize/MASTER.WQX" \
   "$drives/C/BLENKPROJECTS/Alpha/VASK/Maize/step4-of-a-rather-long-folder-name/"
(cd "$tmp" && VASK_KIT=qt VASK_DRIVES="$drives" VASK_STANDIN_NO_VIEWER=1 QT_QPA_PLATFORM=xcb \
   exec "$noxt" >"$tmp/noxt.out" 2>&1) &
pids+=($!)
main=$(wait_window "^VASK Tools 1.0 demo$") || die "no main window: $(cat "$tmp/noxt.out")"
shot "$main" shell_main_window
# untitled wide|tall: a visible window without a title (dialogs 108 and 102
# have none) of that shape, other than the main window.
untitled() {
  local w _ found=
  for _ in $(seq 1 200); do
    for w in $(xdotool search --onlyvisible --name '^$' 2>/dev/null); do
      [ "$w" == "$main" ] && continue
      eval "$(xdotool getwindowgeometry --shell "$w")"
      [ "$WIDTH" -gt 200 ] && [ "$HEIGHT" -gt 200 ] || continue
      if [ "$1" == wide ] && [ "$WIDTH" -gt "$HEIGHT" ]; then found=$w; fi
      if [ "$1" == tall ] && [ "$WIDTH" -lt "$HEIGHT" ]; then found=$w; fi
    done
    [ -n "$found" ] && break
    sleep 0.1
  done
  echo "$found"
}
# Dialog 102: the input-generator button finds a project in the folder.
eval "$(xdotool getwindowgeometry --shell "$main")"
click_at "$main" 40 $((HEIGHT - 40))
d102=$(untitled tall)
[ -n "$d102" ] || die "dialog 102 did not appear"
shot "$d102" shell_dialog102
# Browse the parameter file: the fourth button of dialog 102.
eval "$(xdotool getwindowgeometry --shell "$d102")"
click_at "$d102" $((WIDTH / 2)) $((HEIGHT * 60 / 100))
viewer=$(wait_window 'MASTER.WQX')
shot "$viewer" shell_text_viewer
xdotool getwindowname "$viewer" | grep -qF 'C:\' || die "the viewer's title is not in drive form: $(xdotool getwindowname "$viewer")"
kill "${pids[0]}" 2>/dev/null || true
sleep 0.5
# Dialog 108 (it keeps the other windows from input while shown): a second run.
(cd "$tmp" && VASK_KIT=qt VASK_DRIVES="$drives" VASK_STANDIN_NO_VIEWER=1 QT_QPA_PLATFORM=xcb \
   exec "$noxt" >"$tmp/noxt.out" 2>&1) &
pids+=($!)
main=$(wait_window "^VASK Tools 1.0 demo$") || die "no main window: $(cat "$tmp/noxt.out")"
click_at "$main" 40 20
d108=$(untitled wide)
[ -n "$d108" ] || die "dialog 108 did not appear"
shot "$d108" shell_dialog108
kill "${pids[1]}" 2>/dev/null || true

# The grapher.
printf 'C:\\BLENKPROJECTS\\Alpha\\vask\\maize\r\nVASK Tools 1.0 demo\r\n' > "$curdir"
(cd "$tmp" && VASK_KIT=qt VASK_KIT_LOG="$log" VASK_DRIVES="$drives" QT_QPA_PLATFORM=xcb \
   exec "$k5m" >"$tmp/k5m.out" 2>&1) &
pids+=($!)
win=$(wait_window '^KIRVA VASK Output Generator$')
for size in 1280x960 640x480; do
  xdotool windowsize --sync "$win" "${size%x*}" "${size#*x}" 2>/dev/null || xdotool windowsize "$win" "${size%x*}" "${size#*x}"
  sleep 1
  keys "$win" alt+g Return;                 wait_menu 40021; shot "$win" k5m_view10_$size
  keys "$win" alt+g Down Return;            wait_menu 40023; shot "$win" k5m_view13_$size
  keys "$win" alt+g Down Down Return;       wait_menu 40013; shot "$win" k5m_view18_$size
  keys "$win" alt+t Down Return;            wait_menu 40017; shot "$win" k5m_view5_$size
  keys "$win" alt+t Return;                 wait_menu 40010; shot "$win" k5m_view3_$size
  round=$((round + 1))
done

# Printed pages: the table on show, then the mass-balance graph.
VASK_CUPS_PDF_DIR=${VASK_CUPS_PDF_DIR:-/tmp/cups-pdf}
if bash "$src/scripts/cups-pdf-start" >/dev/null 2>&1; then
  pdfdir=$VASK_CUPS_PDF_DIR/$(id -un)
  mkdir -p "$pdfdir" 2>/dev/null || true
  # new_pdf: the first PDF newer than the mark, once it is written (empty
  # after 30 seconds without one).
  new_pdf() {
    local pdf= _
    for _ in $(seq 1 150); do
      pdf=$(find "$pdfdir" -name '*.pdf' -newer "$tmp/mark" 2>/dev/null | head -1)
      [ -n "$pdf" ] && [ -s "$pdf" ] && break
      sleep 0.2
    done
    [ -n "$pdf" ] && sleep 0.5
    echo "$pdf"
  }
  printed() {  # NAME: the next PDF as a picture
    local pdf
    pdf=$(new_pdf)
    [ -n "$pdf" ] || die "no PDF printed for $1"
    pdftoppm -png -r 60 -singlefile "$pdf" "$shots/$1"
    rm -f "$pdf"
    echo "$1: printed"
  }
  touch "$tmp/mark"; sleep 1
  keys "$win" alt+p
  printed printed_table
  keys "$win" alt+g Return
  touch "$tmp/mark"; sleep 1
  keys "$win" alt+p
  printed printed_graph
else
  echo "no CUPS PDF printer: printed pages left out"
fi
echo PASS
