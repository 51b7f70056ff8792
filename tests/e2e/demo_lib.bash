# Shared pieces of the demo road tests: a fresh demo installation made by
# mkdemo in a temporary folder, headless runs of noxt and k5m, and checks of
# the files the road leaves behind.
# Source it after setting BUILD (build folder) and SRC (source folder).

source "$(dirname "${BASH_SOURCE[0]}")/check_lib.bash"

BUILD=$(cd "$BUILD" && pwd)
NOXT="$BUILD/shell/noxt"
K5M="$BUILD/PELLIX/k5m"
MKDEMO="$BUILD/tools/mkdemo"
for exe in "$NOXT" "$K5M" "$MKDEMO" "$BUILD/tools/standin"; do
  [ -x "$exe" ] || { echo "FAIL: $exe is not built" >&2; exit 1; }
done

WORK=$(scratch_dir demo-road)
DRIVES="$WORK/drives"
VASK="$DRIVES/C/BLENK/VASK"
RUN="$WORK/run"          # the working directory the shell is started in
mkdir -p "$RUN"
at_exit 'if [ -n "${KEEP_WORK:-}" ]; then echo "work folder kept: $WORK"; else rm -rf "$WORK"; fi'

# The project of the road: Alphazine on maize, all four scenarios, Step 3.
VERSION="VASK Tools 1.0 demo"
PROJECT_WIN='C:\BLENKPROJECTS\Alpha\vask\maize'
PROJECT="$DRIVES/C/BLENKPROJECTS/Alpha/VASK/Maize"

# padded TEXT WIDTH
padded() { printf "%-$2s" "$1"; }

# make_demo [OPTIONS...]: a fresh demo installation
make_demo() {
  rm -rf "$DRIVES"
  "$MKDEMO" "$DRIVES" --bin "$BUILD" "$@" > "$WORK/mkdemo.out" 2>&1 || die "mkdemo failed: $(cat "$WORK/mkdemo.out")"
}

# run_noxt NAME SCRIPT-TEXT [ENV...]: noxt headless in $RUN; the log is
# $WORK/NAME.log (also in LOG); STATUS is its exit status.
run_noxt() {
  local name=$1 script="$WORK/$1.script"
  shift
  printf '%s\n' "$1" > "$script"
  shift
  LOG="$WORK/$name.log"
  rm -f "$LOG"
  set +e
  (cd "$RUN" && env VASK_KIT=headless VASK_KIT_SCRIPT="$script" VASK_KIT_LOG="$LOG" \
     VASK_DRIVES="$DRIVES" VASK_STANDIN_NO_VIEWER=1 "$@" timeout 60 "$NOXT" > "$WORK/$name.out" 2>&1)
  STATUS=$?
  set -e
}

# wait_for SECONDS COMMAND...: polls the command every 0.1 s until it succeeds
wait_for() {
  local limit=$(( $1 * 10 )) i
  shift
  for ((i = 0; i < limit; i++)); do "$@" && return 0; sleep 0.1; done
  return 1
}

# in_log LOG FIXED-TEXT: the log holds a line containing the text
in_log() { grep -qF -- "$2" "$1"; }
expect_log() { if in_log "$LOG" "$2"; then pass "$1"; else fail "$1: no '$2' in $(basename "$LOG")"; fi; }
expect_no_log() { if in_log "$LOG" "$2"; then fail "$1: '$2' in $(basename "$LOG")"; else pass "$1"; fi; }

# expect_bytes FILE LABEL: the file's content is standard input, byte for byte
expect_bytes() {
  local want="$WORK/expected.bytes"
  cat > "$want"
  if [ -f "$1" ] && cmp -s "$1" "$want"; then pass "$2"
  else fail "$2: $(od -c "$1" 2>&1 | tail -4)"; fi
}

# The import: JOV.TXT, MASTER.WQX and CURDIR.INI as the Step 3 import of the
# maize crop leaves them.
check_import_files() {
  local jov="$PROJECT/JOV.TXT" master="$PROJECT/MASTER.WQX"
  [ -f "$jov" ] && [ -f "$master" ] || { fail "the import wrote no JOV.TXT or MASTER.WQX"; return; }
  # Every record ends with CR LF.
  if [ "$(grep -c $'\r$' "$master")" == "$(wc -l < "$master")" ]; then pass "MASTER.WQX records end with CR LF"
  else fail "MASTER.WQX has records without CR LF"; fi
  grep -q '^CROP           :  9 1' "$master" && pass "MASTER.WQX: crop 9 (maize)" || fail "MASTER.WQX: crop record"
  grep -q '^SCENARIO       : 1111' "$master" && pass "MASTER.WQX: all four scenarios" || fail "MASTER.WQX: scenario flags"
  grep -q '^  Chemical Name: Alphazine' "$master" && pass "MASTER.WQX: the chemical" || fail "MASTER.WQX: chemical name"
  # The application window of every scenario (VASK.VSK) holds all twenty
  # chosen days, and each date that JOV.TXT reports is the day MASTER.WQX
  # gives for that year.
  awk -v RS='\r\n' '
    BEGIN { split("110 115 105 95", first, " "); split("160 165 150 140", last, " ")
            split("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec", mon, " ")
            for (m = 1; m <= 12; m++) month[mon[m]] = m
            split("31 28 31 30 31 30 31 31 30 31 30 31", len, " ") }
    FILENAME ~ /MASTER/ && /^  Julian Day R[1-4]:/ { s = substr($0, 15, 1); for (i = 4; i <= NF; i++) day[s, i - 3] = $i }
    FILENAME ~ /MASTER/ && /^  App Year   R[1-4]:/ { s = substr($0, 15, 1); for (i = 4; i <= NF; i++) year[s, $i] = i - 3 }
    FILENAME ~ /JOV/ && /^Application dates selected by JOV/ { for (s = 1; s <= 4; s++) date[s] = $(5 + s) }
    END {
      bad = 0
      for (s = 1; s <= 4; s++) {
        for (k = 1; k <= 20; k++) if (day[s, k] < first[s] || day[s, k] > last[s]) { print "R" s " year " k ": day " day[s, k] " outside the window"; bad = 1 }
        split(date[s], p, "-")
        if (p[3] == "") { print "R" s ": no date in JOV.TXT"; bad = 1; continue }
        jd = p[1] + 0
        for (m = 1; m < month[p[2]]; m++) jd += len[m] + (m == 2 && p[3] % 4 == 0)
        k = year[s, p[3] % 100]
        if (day[s, k] != jd) { print "R" s ": JOV date " date[s] " is day " jd ", MASTER.WQX gives " day[s, k]; bad = 1 }
      }
      exit bad
    }' "$master" "$jov" > "$WORK/dates.txt" \
    && pass "application days inside the windows; JOV.TXT dates agree with MASTER.WQX" \
    || fail "application dates: $(cat "$WORK/dates.txt")"
}

# CURDIR.INI naming the project: A100 as the import writes it, A120 as the
# shell's other writers do.
curdir_import() { printf '%s\r\n%s\r\n' "$(padded "$PROJECT_WIN" 100)" "$(padded "$VERSION" 35)"; }
curdir_shell() { printf '%s\r\n%s\r\n' "$(padded "$PROJECT_WIN" 120)" "$(padded "$VERSION" 35)"; }
curdir_unset() { printf '%s\r\n' "$(padded Unset 120)"; }

# The stand-ins report when they are done.
druv_done() { grep -q '^druv finished' "$VASK/DRUV/standin.log" 2>/dev/null; }
# The HUNEX stand-in's results for the four scenarios of the maize project.
hunex_done() { grep -q '^hunex finished' "$VASK/progs/standin.log" 2>/dev/null; }
check_results() {
  local s missing=0 f
  for s in 1 2 3 4; do
    for f in "R${s}VASK.SCN" "R${s}C1VASK.ACN" "R${s}C1VASK.AMB" "R${s}HYVASK.AHY" "${s}C1VAS.ZTS"; do
      [ -s "$PROJECT/$f" ] || { fail "HUNEX left no $f"; missing=1; }
    done
  done
  [ -s "$PROJECT/CNC-80.ANN" ] || { fail "HUNEX left no CNC-80.ANN"; missing=1; }
  ((missing)) || pass "model results of R1 to R4 in the project directory"
  grep -q '^hunex finished: results written' "$VASK/progs/standin.log" && pass "HUNEX reports success" \
    || fail "HUNEX: $(tail -2 "$VASK/progs/standin.log")"
}

# The k5m script of the road: every selected scenario, the five views, the
# print of the seasonal graph, the export of the mass-balance table and a
# summary table shown through DOS-Tables.
K5M_SCRIPT="menu 40034
menu 40035
menu 40036
menu 40037
menu 40021
menu 40010
menu 40017
menu 40023
menu 40013
menu 40024
menu 40010
answer ok \"$PROJECT_WIN\\massbal\"
menu 40001
answer ok \"$PROJECT_WIN\\R2C1.TAB\"
menu 40026
menu 40002"

# check_k5m_log LOG: what the road's k5m script shows in the grapher's log.
check_k5m_log() {
  local klog=$1 id
  LOG=$klog
  expect_log "the grapher's window" '"ev":"window","flags":39,"menu":30001,"title":"KIRVA VASK Output Generator"'
  expect_no_log "no scenario menu entry removed" '"ev":"menu-delete"'
  for id in 40034 40035 40036 40037 40021 40010 40017 40023 40013 40024 40001 40026 40002; do
    in_log "$klog" "\"type\":2,\"info\":[0,$id," || fail "menu command $id not served"
  done
  # pages: the devices in order
  local devices
  devices=$(grep -o '"ev":"page","device":"[a-z]*"' "$klog" | sed 's/.*"device":"//; s/"//' | tr '\n' ' ')
  echo "pages: $devices"
  case "$devices" in *printer*metafile*) pass "a printer page, then a metafile page" ;;
    *) fail "pages drawn: $devices" ;; esac
  local title
  for title in "Annual Mass Balance at Bottom of Soil Core" "Annual Mass Balance at Bottom of Soil Core (g/ha)" \
               "Annual Hydrology Summary at Bottom of Soil Core" \
               "Annual Average of Selected Hydrologic Outputs (mm)" "Seasonal VASK Loading to ZEBROL"; do
    in_log "$klog" "\"text\":\"$title" && pass "drawn: $title" || fail "never drawn: $title"
  done
  in_log "$klog" "\"text\":\"$VERSION" && pass "the version text heads the pages" || fail "no version text on the pages"
  grep '"device":"printer"' "$klog" | grep -qF 'Seasonal VASK Loading to ZEBROL' \
    && pass "the printer page is the seasonal graph" || fail "the printer page is not the seasonal graph"
  expect_log "the metafile written" '"ev":"page","device":"metafile","file":"C:\\BLENKPROJECTS\\Alpha\\vask\\maize\\massbal.WMF"'
  # The path is one word of the viewer's command line.
  expect_log "DOS-Tables starts the viewer on the chosen table" \
    "\"argv\":[\"$DRIVES/C/TORVEN/K5M/WRITE.EXE\",\"C:\\\\BLENKPROJECTS\\\\Alpha\\\\vask\\\\maize\\\\R2C1.TAB\"]"
  expect_log "the grapher ends normally" '{"ev":"exit","status":0}'
  expect_no_log "no kit error" '"ev":"error"'
}

# The summary tables: one per scenario (one compound), the version text first.
check_tables() {
  local s tab
  for s in 1 2 3 4; do
    tab="$PROJECT/R${s}C1.TAB"
    if [ -s "$tab" ] && [ "$(head -1 "$tab")" == "$(padded "$VERSION" 56)"$'\r' ] \
       && grep -q '^Mass Balance Summary (g/ha)' "$tab" && grep -q '^Hydrology Summary (cm)' "$tab"; then
      pass "summary table R${s}C1.TAB"
    else
      fail "summary table R${s}C1.TAB: $(head -2 "$tab" 2>&1)"
    fi
  done
}

# check_metafile FILE TEXT...: emf2svg-conv reads the file back and finds the texts
check_metafile() {
  local emf=$1 svg="$WORK/metafile.svg" t
  shift
  [ -s "$emf" ] || { fail "no metafile $emf"; return; }
  if ! emf2svg-conv -i "$emf" -o "$svg" 2> "$WORK/emf2svg.err"; then fail "emf2svg-conv cannot read $emf: $(cat "$WORK/emf2svg.err")"; return; fi
  for t in "$@"; do grep -qF -- "$t" "$svg" || fail "the metafile lacks: $t"; done
  pass "emf2svg-conv reads the metafile back with its texts"
}
