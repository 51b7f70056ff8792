#!/usr/bin/env bash
# CTest labels (beside e2e): gui
# A page with bars, axes and texts painted in a real window under Xvfb; the
# screenshot must not be blank. Arguments: build folder, source folder.
source "$(dirname "$0")/check_lib.bash"
build=$1
tests="$build/tests/kit_tests"
[ -x "$tests" ] || die "gr_screenshot: $tests not built"

out="$build/screenshots/graphics"
rm -rf "$out"
mkdir -p "$out"
export VASK_GR_SCREENSHOT_DIR="$out"
export QT_QPA_PLATFORM=xcb
start_xvfb 1280x1024x24
"$tests" --gtest_filter='GrScreenshot.*' --gtest_also_run_disabled_tests | tee "$out/run.log"
grep -q "\[  PASSED  \] 1 test" "$out/run.log" || die "gr_screenshot: the screenshot test did not pass"
ls "$out"/page_*.png >/dev/null
finish
