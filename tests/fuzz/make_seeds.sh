#!/usr/bin/env bash
# Writes the seed corpora of the fuzz targets into tests/fuzz/corpus/ from a
# demo installation. Usage: make_seeds.sh BUILD_DIR (a build with tools/mkdemo).
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
corpus="$here/corpus"
demo=$(mktemp -d)
trap 'rm -rf "$demo"' EXIT
"$build/tools/mkdemo" "$demo" --with-results > /dev/null
inst="$demo/C/BLENK/VASK"
druv="$inst/DRUV"
proj="$demo/C/BLENKPROJECTS/Alpha/VASK/maize"

seed() {  # seed TARGET NAME: stdin becomes corpus/TARGET/NAME
  mkdir -p "$corpus/$1"
  cat > "$corpus/$1/$2"
}
part() { printf '@@\r\n'; }
crlf() { printf '%s\r\n' "$@"; }

# Layouts of the system with records they read.
{ crlf "(A20,I2,1X,I4,1X,F4.2,1X,F4.2,I2)"; head -1 "$proj/R1VASK.SCN"; } | seed record_rules scenario_head
{ crlf "(/,/,/,/,/,17X,9I1)"; cat "$proj/MASTER.WQX"; } | seed record_rules master_flags
{ crlf "(6E12.4)"; head -2 "$proj/R1C1VASK.ACN"; } | seed record_rules annual
{ crlf "3(20X,1X,A1,1X,I2,1X,3(E12.4))"; sed -n 8,9p "$proj/CNC-80.ANN"; } | seed record_rules percentile
{ crlf "1X,3I2,5F10.0"; sed -n 30,32p "$inst/MET/R1_CHAT.MET"; } | seed record_rules met
{ crlf "(A12,F4.1,F5.1,6I5,4F5.2,I2,F5.2,F5.1,F5.2,F6.1,I2,I3,A12)"; head -c 116 "$druv/SCEN.DAT"; } | seed record_rules scen
{ crlf "(I3,F6.2,G10.4,E10.4,I4.3,'lit',A5)"; crlf "  7  1.5 12.50     0.2500E+01 007litabcde"; } | seed record_rules mixed

seed vask_prj demo < "$inst/VASK.PRJ"
n=0
for f in "$demo"/C/BLENKPROJECTS/*/VASK/*/VASK.VSK; do n=$((n + 1)); seed vask_vsk "demo$n" < "$f"; done
head -60 "$inst/MET/R1_CHAT.MET" | seed met_file header_and_days
sed -n 30,60p "$inst/MET/R2_HAMB.MET" | seed met_file days_only
{ printf '\001'; cat "$druv/PLCROP.DAT"; } | seed plcrop crop1
{ printf '\011'; head -c 3360 "$druv/PLCROP.DAT"; } | seed plcrop crop9_short
{ cat "$druv/SCEN.DAT"; part; cat "$druv/LAY-ALL.DAT"; } | seed scen demo
{ cat "$druv/CHMNUM.DAT"; part; cat "$druv/CHMDAT.DAT"; } | seed chmdat demo
{
  crlf "  2"; part
  printf '%-20s%-80s%-20s%-150s%-20s' "Chem A" 'C:\BLENKPROJECTS\Alpha\VASK\maize' "Step 3" "first run" "Jan 2024"
  printf '%-20s%-80s%-20s%-150s%-20s' "Chem B" 'C:\BLENKPROJECTS\Beta\VASK\Cereals_winter' "Step 4" "second run" "Feb 2025"
} | seed scenman two_rows
seed master_wqx three_compounds < "$here/../shell/data/master_three_compounds.wqx"
seed grapher_flags demo < "$proj/MASTER.WQX"
seed grapher_flags three_compounds < "$here/../shell/data/master_three_compounds.wqx"
{ printf '\000'; cat "$proj/R1VASK.SCN"; } | seed readin scenario
{ printf '\001'; cat "$proj/R1C1VASK.ACN"; } | seed readin concentration
{ printf '\002'; cat "$proj/R1C1VASK.AMB"; } | seed readin mass_balance
{ printf '\003'; cat "$proj/R1HYVASK.AHY"; } | seed readin hydrology
seed percentile demo < "$proj/CNC-80.ANN"
{ printf '\002'; head -n 520 "$proj/1C1VAS.ZTS"; } | seed daily_series three_compounds_may
{ printf '\300'; head -n 400 "$proj/1C1VAS.ZTS"; } | seed daily_series january_short
# The day search: n, F, Lst, MI and emergence (big-endian), the scenario,
# then weather a half byte a day (see timing_search_fuzz.cpp).
printf '\010\000\001\000\001\000\050\000\132\000' | seed timing_search no_rain_widest_window
printf '\002\001\054\001\053\000\074\000\132\001\063\063\063\063' | seed timing_search drizzle_over_the_year_end
printf '\002\000\144\000\202\000\007\000\150\002\000\000\320\000\006\000\013\000\000\000\000\014' |
  seed timing_search showers
printf '\001\000\000\000\000\000\036\000\024\003\016\004\004\004\220\000' | seed timing_search day_zero_and_negative_rain
# Commit journals with their length and CRC-32 check, as a commit writes
# them: an import to complete, one to undo, and one naming a user's files.
journal() {  # journal MARK FOLDER... -- TARGET NEWFILE...
  python3 - "$@" <<'PY'
import sys, zlib
args = sys.argv[1:]
mark, rest = args[0], args[1:]
cut = rest.index("--")
folders, pairs = rest[:cut], rest[cut + 1:]
body = "".join("folder %d %s\n" % (len(f), f) for f in folders)
body += "".join("file %d %s %d %s\n" % (len(t), t, len(n), n) for t, n in zip(pairs[::2], pairs[1::2]))
b = body.encode()
sys.stdout.buffer.write(("NOXT commit journal 2\n%s\ncheck %d %08x\n" % (mark, len(b), zlib.crc32(b))).encode() + b)
PY
}
journal redo 'C:\BLENK\VASK' 'C:\P' -- 'C:\P\MASTER.WQX' .MASTER.WQX.7-2.tmp \
  'C:\BLENK\VASK\CURDIR.INI' .CURDIR.INI.7-1.tmp | seed commit_journal import_redo
journal undo 'C:\BLENK\VASK' 'C:\P' -- 'C:\P\MASTER.WQX' .MASTER.WQX.7-2.tmp | seed commit_journal import_undo
journal redo 'C:\BLENK\VASK' 'C:\victim' -- 'C:\victim\report.doc' .report.doc.1-1.tmp \
  'C:\BLENK\VASK\VASK.PRJ' .VASK.PRJ.2024-backup.tmp | seed commit_journal user_files
echo "seeds written to $corpus"
