# What every end-to-end script shares: how checks are reported, how a script
# ends or skips, clean-up at the end and an X display of its own. Sourced by
# each script (directly or through the demo, k5m and shell libraries).
#
#   pass TEXT        a check that held
#   fail TEXT        a check that failed: reported and counted, the script goes on
#   die TEXT         a failure after which the script cannot go on: ends it (1)
#   finish           the last line of a script: 1 when a check failed, else 0
#   need TOOL...     skips the script (CTest's skip code) unless every tool is there
#   at_exit COMMAND  runs COMMAND (eval) when the script ends, the last added first
#   scratch_dir NAME a new folder of the script's own, NAME-XXXXXX under the
#                    scratch root (TEST_TMPDIR, which CTest sets to the
#                    build's own; else TMPDIR or /tmp); prints its path
#   expect LINE      LOG holds exactly LINE after the line matched last (its
#                    number in $last); ends the script when it does not
#   expect_from_start LINE   the same from the start of LOG
#   start_xvfb [SCREEN]  an X server on a display nobody else holds; sets DISPLAY
#   start_pdf_printer, mark_print, printed_pdf TEXT...   pages printed on the
#                    CUPS PDF printer, read back (see below)
# LOG, when set, names the log that die and a failed finish show the end of.

set -euo pipefail

# The exit status that CTest reports as a skipped test (SKIP_RETURN_CODE).
readonly SKIP_STATUS=77

failures=0
exit_hooks=()
run_exit_hooks() {
  local i
  for ((i = ${#exit_hooks[@]} - 1; i >= 0; i--)); do eval "${exit_hooks[$i]}" || true; done
}
trap run_exit_hooks EXIT
at_exit() { exit_hooks+=("$1"); }

SCRATCH_ROOT=${TEST_TMPDIR:-${TMPDIR:-/tmp}}
SCRATCH_ROOT=${SCRATCH_ROOT%/}  # the programs log their folders without a doubled slash
scratch_dir() { mkdir -p "$SCRATCH_ROOT" && mktemp -d "$SCRATCH_ROOT/$1-XXXXXX"; }

show_log_tail() {
  [ -n "${LOG:-}" ] && [ -f "$LOG" ] || return 0
  echo "--- last lines of $(basename "$LOG")" >&2
  tail -n 40 "$LOG" >&2 || true
}

pass() { echo "ok: $*"; }
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
die() { echo "FAIL: $*" >&2; show_log_tail; exit 1; }
finish() {
  if ((failures)); then
    echo "$failures check(s) failed" >&2
    show_log_tail
    exit 1
  fi
  echo "all checks passed"
}

last=0
expect() {
  local n
  n=$(awk -v want="$1" -v after="$last" 'NR > after && $0 == want { print NR; exit }' "$LOG")
  [ -n "$n" ] || die "missing after line $last: $1"
  last=$n
}
expect_from_start() { last=0; expect "$1"; }

need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/setup)"; exit "$SKIP_STATUS"; }
  done
}

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.bash"
start_xvfb() {
  need Xvfb
  xvfb_start "${1:-1280x1024x24}" || die "Xvfb did not start"
  at_exit "kill $XVFB_PID 2>/dev/null"
}

# The CUPS PDF printer of scripts/cups-pdf-start, made the default printer.
# start_pdf_printer starts it and marks the moment; printed_pdf looks only at
# PDFs newer than the last mark (mark_print sets it again before the next job).
PDF_DIR=${VASK_CUPS_PDF_DIR:-/tmp/cups-pdf}
print_mark=
start_pdf_printer() {
  local out
  out=$(VASK_CUPS_PDF_DIR=$PDF_DIR bash "$(dirname "${BASH_SOURCE[0]}")/../../scripts/cups-pdf-start" 2>&1) \
    || die "no CUPS PDF printer: $out"
  mkdir -p "$PDF_DIR/$(id -un)" 2>/dev/null || true
  mark_print
}
mark_print() {
  if [ -z "$print_mark" ]; then
    print_mark=$(scratch_dir print-mark)/mark
    at_exit "rm -rf ${print_mark%/mark}"
  fi
  touch "$print_mark"
  sleep 1   # a PDF of this second would not count as newer
}
# printed_pdf TEXT...: waits (at most 30 s) for a PDF newer than the mark
# whose text (pdftotext) holds each TEXT, and removes it. Other print tests
# may print at the same time into the same folder: their PDFs are left alone.
printed_pdf() {
  local i pdf text t all
  for ((i = 0; i < 150; i++)); do
    while IFS= read -r pdf; do
      [ -s "$pdf" ] || continue
      text=$(pdftotext "$pdf" - 2>/dev/null | tr -s ' \n' ' ') || continue
      all=1
      for t in "$@"; do case "$text" in *"$t"*) ;; *) all=0 ;; esac; done
      if ((all)); then
        pass "printed PDF $(basename "$pdf") holds: $*"
        rm -f "$pdf"
        return
      fi
    done < <(find "$PDF_DIR/$(id -un)" -name '*.pdf' -newer "$print_mark" 2>/dev/null)
    sleep 0.2
  done
  fail "no printed PDF holds: $* (new PDFs: $(find "$PDF_DIR/$(id -un)" -name '*.pdf' -newer "$print_mark" 2>/dev/null | tr '\n' ' '))"
}
