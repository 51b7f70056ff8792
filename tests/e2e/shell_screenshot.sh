#!/usr/bin/env bash
# CTest labels (beside e2e): gui
# The shell's main window on a virtual X server with the Qt kit: the window
# is captioned with the version text, the screenshot is not blank, and the
# text read back from it holds the field label and the project directory.
# The screenshot is kept as <build>/e2e-shots/shell_main_window.png.
# Arguments: build folder, source folder.
BUILD=$1
source "$(dirname "$0")/shell_lib.bash"
need Xvfb xdotool import identify convert tesseract

version="NOXT Version 3.4 screen test"
new_tree 'C:\PROJECTS\MAIZE' "$version"
mkdir -p "$(host 'C:\PROJECTS\MAIZE')"
mkdir -p "$BUILD/e2e-shots"
shot="$BUILD/e2e-shots/shell_main_window.png"
rm -f "$shot"

cat > "$WORK/show.sh" <<SHOW
#!/usr/bin/env bash
set -u
cd "$WORK"
VASK_KIT=qt VASK_DRIVES="$DRIVES" VASK_KIT_LOG="$WORK/qt-log.jsonl" "$NOXT" > "$WORK/noxt.out" 2>&1 &
pid=\$!
wid=""
for i in \$(seq 1 100); do
  wid=\$(xdotool search --name "^$version\\\$" 2>/dev/null | head -1)
  [ -n "\$wid" ] && break
  sleep 0.1
done
if [ -z "\$wid" ]; then echo "no window captioned '$version'" >&2; kill \$pid; exit 1; fi
sleep 1   # let the window paint
xdotool getwindowname "\$wid" > "$WORK/caption.txt"
import -window "\$wid" "$shot"
kill \$pid
wait \$pid 2>/dev/null
exit 0
SHOW
start_xvfb 1024x768x24
QT_QPA_PLATFORM=xcb timeout 120 bash "$WORK/show.sh" \
  || fail "the main window did not appear"

if [ "$(cat "$WORK/caption.txt" 2>/dev/null)" == "$version" ]; then pass "caption is the version text"
else fail "caption '$(cat "$WORK/caption.txt" 2>/dev/null)'"; fi

if [ -s "$shot" ]; then
  colours=$(identify -format '%k' "$shot")
  spread=$(identify -format '%[fx:standard_deviation]' "$shot")
  echo "screenshot: $(identify -format '%wx%h' "$shot"), $colours colours, spread $spread"
  if [ "$colours" -le 3 ] || awk -v s="$spread" 'BEGIN { exit !(s < 0.01) }'; then
    fail "the screenshot is blank"
  else
    pass "the screenshot is not blank"
  fi
  # Read the text back from the picture.
  convert "$shot" -resize 200% -colorspace Gray "$WORK/big.png"
  # One thread: its parallel mode is many times slower on small shared machines.
  OMP_THREAD_LIMIT=1 tesseract "$WORK/big.png" "$WORK/ocr" >/dev/null 2>&1 || true
  text=$(tr -s ' \n' ' ' < "$WORK/ocr.txt" 2>/dev/null || true)
  echo "read back: $text"
  case "$text" in *"Current Project Directory"*) pass "field label shown" ;; *) fail "field label not found" ;; esac
  case "$text" in *"PROJECTS"*"MAIZE"*) pass "project directory shown in field 1014" ;;
    *) fail "project directory not found in the screenshot" ;; esac
else
  fail "no screenshot written"
fi
finish
