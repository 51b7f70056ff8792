#!/usr/bin/env bash
# CTest labels (beside e2e): printer
# Printing through the default printer: with the CUPS PDF printer of
# scripts/cups-pdf-start as the default, a page arrives as a PDF holding the
# page's texts; with no reachable printer the job is refused with a message.
# Arguments: build folder, source folder.
build=$1
source=$2
source "$source/tests/e2e/check_lib.bash"
tests="$build/tests/kit_tests"
[ -x "$tests" ] || die "gr_print: $tests not built"
need lpstat pdftotext
export QT_QPA_PLATFORM=offscreen

pdf_dir=${VASK_CUPS_PDF_DIR:-/tmp/cups-pdf}
if ! lpstat -d 2>/dev/null | grep -q "destination"; then
  bash "$source/scripts/cups-pdf-start" >&2
fi

scratch=$(scratch_dir gr-print)
at_exit 'rm -rf "$scratch"'
log=$scratch/log
VASK_GR_PRINT_DIR="$pdf_dir" "$tests" --gtest_filter='GrPrint.*' | tee "$log"
grep -q "\[  PASSED  \] 1 test" "$log" || die "gr_print: the print test did not pass"

# No scheduler to ask: no default printer, an error and no crash.
CUPS_SERVER=/nonexistent/cups.sock VASK_GR_NO_PRINTER=1 \
  "$tests" --gtest_filter='GrPrintNone.*' | tee "$log"
grep -q "\[  PASSED  \] 1 test" "$log" || die "gr_print: the no-printer test did not pass"
finish
