#!/usr/bin/env bash
# A page with bars, axes and texts painted in a real window under Xvfb; the
# screenshot must not be blank. Arguments: build folder, source folder.
set -euo pipefail
build=$1
tests="$build/tests/kit_tests"
[ -x "$tests" ] || { echo "gr_screenshot: $tests not built" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "gr_screenshot: xvfb-run not installed" >&2; exit 1; }

out="$build/screenshots/graphics"
rm -rf "$out"
mkdir -p "$out"
export VASK_GR_SCREENSHOT_DIR="$out"
export QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$tests" --gtest_filter='GrScreenshot.*' --gtest_also_run_disabled_tests | tee "$out/run.log"
grep -q "\[  PASSED  \] 1 test" "$out/run.log" || { echo "gr_screenshot: the screenshot test did not pass" >&2; exit 1; }
ls "$out"/page_*.png >/dev/null
