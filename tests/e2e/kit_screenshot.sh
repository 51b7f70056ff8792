#!/usr/bin/env bash
# CTest labels (beside e2e): gui
# Shows a dialog built from resources on a virtual X server, saves a
# screenshot and fails when the image is blank.
# Arguments: build folder, source folder.
source "$(dirname "$0")/check_lib.bash"
build=${1:?build folder}
tests="$build/tests/kit_tests"
[ -x "$tests" ] || die "missing $tests"
need identify

out=$(scratch_dir kit-screenshot)
at_exit 'rm -rf "$out"'
shot="$out/dialog.png"

start_xvfb 1024x768x24
QT_QPA_PLATFORM=xcb VASK_SCREENSHOT="$shot" \
  "$tests" --gtest_filter='KitScreenshot.*' --gtest_also_run_disabled_tests

[ -s "$shot" ] || die "no screenshot written"

# Read the image back with an independent reader: a blank image has one
# colour and no spread.
colours=$(identify -format '%k' "$shot")
spread=$(identify -format '%[fx:standard_deviation]' "$shot")
echo "screenshot: $(identify -format '%wx%h' "$shot"), $colours colours, spread $spread"
if [ "$colours" -le 3 ] || awk -v s="$spread" 'BEGIN { exit !(s < 0.01) }'; then
  die "the screenshot is blank"
fi
pass "kit screenshot"
finish
