#!/usr/bin/env bash
# Printing through the default printer: with the CUPS PDF printer of
# scripts/cups-pdf-start as the default, a page arrives as a PDF holding the
# page's texts; with no reachable printer the job is refused with a message.
# Arguments: build folder, source folder.
set -euo pipefail
build=$1
source=$2
tests="$build/tests/kit_tests"
[ -x "$tests" ] || { echo "gr_print: $tests not built" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen

pdf_dir=${VASK_CUPS_PDF_DIR:-/tmp/cups-pdf}
if ! lpstat -d 2>/dev/null | grep -q "destination"; then
  bash "$source/scripts/cups-pdf-start" >&2
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
VASK_GR_PRINT_DIR="$pdf_dir" "$tests" --gtest_filter='GrPrint.*' | tee "$log"
grep -q "\[  PASSED  \] 1 test" "$log" || { echo "gr_print: the print test did not pass" >&2; exit 1; }

# No scheduler to ask: no default printer, an error and no crash.
CUPS_SERVER=/nonexistent/cups.sock VASK_GR_NO_PRINTER=1 \
  "$tests" --gtest_filter='GrPrintNone.*' | tee "$log"
grep -q "\[  PASSED  \] 1 test" "$log" || { echo "gr_print: the no-printer test did not pass" >&2; exit 1; }
