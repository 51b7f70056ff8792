#!/usr/bin/env bash
# The real k5m on the Qt backend under Xvfb, on a demo result set: screenshots of the start view
# (10), the hydrology graph (13) and the seasonal graph (18) reached through
# the Graphs menu, each failing when blank; then Print of the start view and
# of the mass-balance table on a CUPS PDF printer, read back with pdftotext.
# The screenshots stay in <build>/screenshots for a look.
set -euo pipefail
build=$1
src=$2
source "$src/tests/e2e/k5m_lib.bash"

for tool in Xvfb xdotool import identify pdftotext; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup)"
done

# A demo installation whose current project holds model results.
drives=$tmp/demo
"$build/tools/mkdemo" "$drives" --with-results >/dev/null || fail "mkdemo failed"
shots=$build/screenshots
mkdir -p "$shots"

# A display of our own.
display=
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || fail "no free X display"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
k5m_pid=
cleanup() {
  [ -n "$k5m_pid" ] && kill "$k5m_pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# start_k5m: the grapher on the Qt backend; sets $win to its window.
start_k5m() {
  rm -f "$log"
  (cd "$tmp" && VASK_KIT=qt VASK_KIT_LOG="$log" VASK_DRIVES="$drives" \
     QT_QPA_PLATFORM=xcb exec "$k5m" >"$tmp/k5m.out" 2>&1) &
  k5m_pid=$!
  win=
  for _ in $(seq 1 100); do
    win=$(xdotool search --name "KIRVA VASK Output Generator" 2>/dev/null | head -1 || true)
    [ -n "$win" ] && grep -q '"type":7' "$log" 2>/dev/null && break
    sleep 0.1
  done
  [ -n "$win" ] || fail "the k5m window did not appear: $(cat "$tmp/k5m.out")"
  sleep 0.5
}
stop_k5m() { kill "$k5m_pid" 2>/dev/null || true; wait "$k5m_pid" 2>/dev/null || true; k5m_pid=; }

# keys KEY...: keyboard input to the grapher window.
keys() {
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  local k
  for k in "$@"; do xdotool key "$k"; sleep 0.4; done
}
# wait_event N ID: the log shows menu command ID (N lines expected at least once).
wait_menu() {
  for _ in $(seq 1 50); do
    grep -q "\"type\":2,\"info\":\[0,$1," "$log" && return 0
    sleep 0.1
  done
  fail "menu command $1 did not arrive"
}
# shot NAME: the window's picture; fails when it is blank (a page of a
# graph has several colours and a good share of non-white pixels).
shot() {
  sleep 0.8
  local png=$shots/$1.png
  import -window "$win" "$png"
  local colours ink
  colours=$(identify -format '%k' "$png")
  ink=$(convert "$png" -colorspace Gray -threshold 95% -negate -format '%[fx:mean]' info:)
  [ "$colours" -ge 8 ] || fail "$1 is blank ($colours colours)"
  awk -v i="$ink" 'BEGIN { exit !(i > 0.02) }' || fail "$1 is blank (ink $ink)"
  echo "$1: $colours colours, ink $ink"
}

start_k5m
shot k5m_view10
keys alt+g Down Return
wait_menu 40023
shot k5m_view13
keys alt+g Down Down Return
wait_menu 40013
shot k5m_view18
keys alt+t Down Return
wait_menu 40017
shot k5m_view5
keys alt+t Return
wait_menu 40010
shot k5m_view3
stop_k5m

# Printing on a PDF printer made the system default.
VASK_CUPS_PDF_DIR=${VASK_CUPS_PDF_DIR:-/tmp/cups-pdf}
bash "$src/scripts/cups-pdf-start" >/dev/null || fail "no CUPS PDF printer"
pdfdir=$VASK_CUPS_PDF_DIR/$(id -un)
mkdir -p "$pdfdir" 2>/dev/null || true
# printed TITLE: waits for a new PDF and checks that its text holds TITLE.
printed() {
  local pdf
  pdf=$(new_pdf "$pdfdir")
  [ -n "$pdf" ] || fail "no PDF printed for: $1"
  pdftotext "$pdf" - | tr -s ' \n' ' ' | grep -qF -- "$1" || fail "the PDF lacks: $1"
  rm -f "$pdf"
}

# Print of the start view right after start-up: one page, no dialog.
start_k5m
touch "$tmp/mark"; sleep 1
keys alt+p
wait_menu 40024
printed "Annual Mass Balance at Bottom of Soil Core"
# Print of the mass-balance table.
keys alt+t Return
wait_menu 40010
touch "$tmp/mark"; sleep 1
keys alt+p
printed "Annual Mass Balance at Bottom of Soil Core (g/ha)"
absent '"ev":"dialog"'
stop_k5m
echo PASS
