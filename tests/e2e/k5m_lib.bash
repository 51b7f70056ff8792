# Helpers of the k5m end-to-end tests: an installation tree in a scratch
# folder, small model result sets, a headless run and log checks.
# Sourced by tests/e2e/k5m_*.sh; $build is the build folder. These scripts
# stop at their first failed check (die).
source "$(dirname "${BASH_SOURCE[0]}")/check_lib.bash"

k5m="$build/PELLIX/k5m"
tmp=$(scratch_dir k5m-e2e)
at_exit 'rm -rf "$tmp"'
C="$tmp/drives/C"
log="$tmp/log"
LOG=$log
mkdir -p "$C/LUM" "$C/BLENK/VASK"
printf 'C:\r\nC:\r\n' > "$C/LUM/NOXT.INI"

# k5m_project 'DIR' [FLAGS]: CURDIR.INI naming C:\DIR and MASTER.WQX with the
# scenario flags R1..R4 in columns 18 to 21 of record 6.
k5m_project() {
  projwin="C:\\$1"
  proj="$C/${1//\\//}"
  mkdir -p "$proj"
  printf '%s\r\nK5M end-to-end test version\r\n' "$projwin" > "$C/BLENK/VASK/CURDIR.INI"
  printf 'record 1\r\nrecord 2\r\nrecord 3\r\nrecord 4\r\nrecord 5\r\n%-17s%s\r\n' \
    'scenario flags:' "${2:-1111}" > "$proj/MASTER.WQX"
}

# annual FILE NVALUES SEED: 20 yearly records of NVALUES E12.4 fields.
annual() {
  awk -v n="$2" -v s="$3" 'BEGIN {
    for (y = 1; y <= 20; y++) {
      line = ""
      for (v = 1; v <= n; v++) line = line sprintf("%12.4E", s * y + v)
      printf "%s\r\n", line
    } }' > "$1"
}

# k5m_scenario FILE PREFIX NCHEM LABEL: a 20-year scenario starting in May
# 1975 whose result files begin with the four characters PREFIX (so its
# summary tables are PREFIX.TAB and, with more compounds, the next letters).
k5m_scenario() {
  local file=$1 p=$2 nchem=$3 label=$4 c
  local -a conc=() msb=()
  for ((c = 1; c <= nchem; c++)); do
    conc+=("${p:0:3}$c""MAIZ.CN")
    msb+=("${p:0:3}$c""MAIZ.MB")
  done
  conc[0]="${p}MAIZ.CNC"
  {
    printf '%-20s%2d %4d %4s %4s%2d\r\n' 'Compounds, start:' "$nchem" 1975 1.00 2.00 5
    printf '%-18s%2d\r\n' 'Comments:' 1
    printf 'a comment\r\n'
    printf '%-20s%2d\r\n' 'Years:' 20
    printf '%-20s%-20s  %s\r\n' Scenario "$label" text Crop Maize text Third x x
    for ((c = 0; c < nchem; c++)); do printf '%-20s%-20s  %s\r\n' Compound "COMPOUND-$c" text; done
    case $nchem in
      1) printf '%s\r\n' "${conc[0]}" "${msb[0]}" "${p}MAIZ.HYD" P8 ;;
      2) printf '%s\r\n' "${conc[@]}" "${msb[@]}" "${p}MAIZ.HYD" P8 P9 ;;
      3) printf '%s\r\n' "${conc[@]}" "${msb[@]}" "${p}MAIZ.HYD" P8 P9 P10 ;;
    esac
  } > "$proj/$file"
  for ((c = 0; c < nchem; c++)); do
    annual "$proj/${conc[$c]}" 6 $((c + 1))
    annual "$proj/${msb[$c]}" 13 $((c + 2))
  done
  annual "$proj/${p}MAIZ.HYD" 4 3
  {
    printf 'h1\r\nh2\r\n%-14s%2d\r\nh4\r\nh5\r\nh6\r\nh7\r\n' 'Records:' 1
    printf '%-20s A  1 %12.4E%12.4E%12.4E%-20s B  2 %12.4E%12.4E%12.4E%-20s C  3 %12.4E%12.4E%12.4E\r\n' \
      g1 1 2 3 g2 4 5 6 g3 7 8 9
  } > "$proj/CNC-80.ANN"
  awk 'BEGIN {
    printf "d1\r\nd2\r\nd3\r\n"
    split("31 28 31 30 31 30 31 31 30 31 30 31", md, " ")
    for (y = 1975; y <= 1977; y++) for (m = 1; m <= 12; m++) {
      n = md[m]; if (m == 2 && y % 4 == 0) n = 29
      for (d = 1; d <= n; d++) {
        line = sprintf("DAY       %4d/%2d/%2d          ", y, m, d)
        for (f = 1; f <= 11; f++) line = line sprintf("%14.6E", f * 100 + d)
        printf "%s\r\n", line
      } } }' > "$proj/${conc[0]:1:6}.ZTS"
}

# k5m_run SCRIPT-TEXT: runs k5m headless in $tmp; sets $status.
k5m_run() {
  printf '%s\n' "$1" > "$tmp/script"
  rm -f "$log" "$tmp/debug.txt"
  status=0
  (cd "$tmp" && VASK_KIT=headless VASK_KIT_SCRIPT="$tmp/script" VASK_KIT_LOG="$log" \
    VASK_DRIVES="$tmp/drives" timeout 60 "$k5m") || status=$?
}

absent() { if grep -qF -- "$1" "$log"; then die "unexpected: $1"; fi; }

# The pages the kit logged, for the view checks.
# page_texts N DEVICE: the texts of page N (1 first, -1 last) of DEVICE, one a line.
page_texts() {
  python3 - "$log" "$1" "$2" <<'PY'
import json, sys
pages = [e for e in map(json.loads, open(sys.argv[1])) if e.get("ev") == "page" and e["device"] == sys.argv[3]]
n = int(sys.argv[2])
if pages:
    page = pages[n - 1] if n > 0 else pages[n]
    for p in page["list"]:
        if p["k"] == "text":
            print(p["text"])
PY
}
# logged LINE: the log holds exactly this line (backslashes as written).
logged() { grep -qxF -- "$1" "$log" || die "missing: $1"; }
pages_of() { grep -c "\"ev\":\"page\",\"device\":\"$1\"" "$log" || true; }
# has_text N DEVICE TEXT: page N of DEVICE holds a text that is TEXT (trailing
# blanks ignored). The texts of a page are taken from the log once per run.
has_text() {
  local cache=$tmp/texts_${1}_$2
  [ -f "$cache" ] || page_texts "$1" "$2" | sed 's/ *$//' > "$cache"
  grep -qxF -- "$3" "$cache" || die "page $1 of $2 lacks: $3"
}
# run SCRIPT-TEXT: k5m_run, forgetting the texts of the previous run.
run() { rm -f "$tmp"/texts_*; k5m_run "$1"; }
