# Shared pieces of the shell's end-to-end scripts: a temporary installation
# tree, stand-ins for the outside programs, a headless run of noxt, and checks.
# Source it after setting BUILD (the build folder).

source "$(dirname "${BASH_SOURCE[0]}")/check_lib.bash"

BUILD=$(cd "$BUILD" && pwd)
NOXT="$BUILD/shell/noxt"
WORK=$(scratch_dir noxt-e2e)
DRIVES="$WORK/drives"
VASK="$DRIVES/C/BLENK/VASK"
STARTED="$WORK/started"
at_exit 'rm -rf "$WORK"'

# host path of a Windows-form path under the drives: host 'C:\P1\x' -> $DRIVES/C/P1/x
host() { local p="${1//\\//}"; echo "$DRIVES/${p%%:*}${p#*:}"; }

# records: each argument one record, written with CR LF
records() { local f="$1"; shift; mkdir -p "$(dirname "$f")"; : > "$f"; for r in "$@"; do printf '%s\r\n' "$r" >> "$f"; done; }

# padded TEXT WIDTH: the text blank-padded to WIDTH
padded() { printf "%-$2s" "$1"; }

# A fresh tree: NOXT.INI, STARTDIR.INI (omitted when $1 is "-"), versionnum.dat,
# CURDIR.INI holding "Unset" (omitted when $3 is "nocurdir"), stand-ins.
new_tree() {
  rm -rf "$DRIVES" "$STARTED"; mkdir -p "$VASK" "$STARTED"
  records "$DRIVES/C/LUM/noxt.ini" "C:" "C:"
  if [ "$1" != "-" ]; then records "$VASK/STARTDIR.INI" "$1"; fi
  records "$VASK/versionnum.dat" "${2:-NOXT e2e version}"
  if [ "${3:-}" != "nocurdir" ]; then records "$VASK/CURDIR.INI" "$(padded Unset 120)"; fi
  # Each stand-in writes its name, its arguments and CURDIR.INI as it finds it.
  local program
  for program in DRUV/DRUV.exe DRUV/ZALP.exe progs/HUNEX.exe K5M/K5M.exe; do
    mkdir -p "$(dirname "$VASK/$program")"
    cat > "$VASK/$program" <<STANDIN
#!/bin/sh
exec 2>/dev/null
n=\$(basename "\$0")
{ echo "\$n\${*:+ \$*}"; cat "$VASK/CURDIR.INI"; } > "$STARTED/\$n.tmp" && mv "$STARTED/\$n.tmp" "$STARTED/\$n"
STANDIN
    chmod +x "$VASK/$program"
  done
}

# run_noxt SCRIPT-TEXT: runs noxt headless; sets STATUS and LOG (the log file)
run_noxt() {
  local script="$WORK/script.txt"
  LOG="$WORK/log.jsonl"
  printf '%s\n' "$1" > "$script"
  set +e
  (cd "$WORK" && VASK_KIT=headless VASK_KIT_SCRIPT="$script" VASK_KIT_LOG="$LOG" VASK_DRIVES="$DRIVES" \
     timeout 60 "$NOXT" > "$WORK/stdout.txt" 2>&1)
  STATUS=$?
  set -e
}

# wait_started NAME: waits (at most 10 s) for the stand-in NAME to report
wait_started() {
  local i
  for i in $(seq 1 100); do [ -f "$STARTED/$1" ] && return 0; sleep 0.1; done
  return 1
}

# expect_file_is FILE EXPECTED-CONTENT LABEL (content compared byte for byte)
expect_file_is() {
  if [ "$(od -An -c "$1" 2>/dev/null)" == "$(printf '%s' "$2" | od -An -c)" ]; then pass "$3"
  else fail "$3: $(od -c "$1" 2>&1 | head -5)"; fi
}

# expect_log LABEL FIXED-TEXT: the log holds a line containing the text
expect_log() { if grep -qF -- "$2" "$LOG"; then pass "$1"; else fail "$1: no '$2' in the log"; fi; }
# expect_no_log LABEL FIXED-TEXT
expect_no_log() { if grep -qF -- "$2" "$LOG"; then fail "$1: '$2' in the log"; else pass "$1"; fi; }
# count_log FIXED-TEXT: number of log lines that contain it
count_log() { grep -cF -- "$1" "$LOG" || true; }
expect_status() { if [ "$STATUS" == "$1" ]; then pass "exit status $1"; else fail "exit status $STATUS, expected $1"; fi; }
