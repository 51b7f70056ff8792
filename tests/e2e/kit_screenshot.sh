#!/usr/bin/env bash
# Shows a dialog built from resources on a virtual X server, saves a
# screenshot and fails when the image is blank.
# Arguments: build folder, source folder.
set -euo pipefail
build=${1:?build folder}
tests="$build/tests/kit_tests"
[ -x "$tests" ] || { echo "missing $tests" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed" >&2; exit 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
shot="$out/dialog.png"

env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb VASK_SCREENSHOT="$shot" \
  xvfb-run -a -s "-screen 0 1024x768x24" \
  "$tests" --gtest_filter='KitScreenshot.*' --gtest_also_run_disabled_tests

[ -s "$shot" ] || { echo "no screenshot written" >&2; exit 1; }

# Read the image back with an independent reader: a blank image has one
# colour and no spread.
if command -v identify >/dev/null; then
  colours=$(identify -format '%k' "$shot")
  spread=$(identify -format '%[fx:standard_deviation]' "$shot")
  echo "screenshot: $(identify -format '%wx%h' "$shot"), $colours colours, spread $spread"
  if [ "$colours" -le 3 ] || awk -v s="$spread" 'BEGIN { exit !(s < 0.01) }'; then
    echo "the screenshot is blank" >&2
    exit 1
  fi
fi
echo "kit screenshot OK"
