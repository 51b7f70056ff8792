#!/usr/bin/env bash
# scripts/demo --check, on the build folder of the tests (VASK_DEMO_BUILD, so
# only the four programs are brought up to date) with the installation in a
# temporary folder: the demo tree it makes is complete and usable.
# Arguments: build folder, source folder.
source "$(dirname "$0")/check_lib.bash"
BUILD=$(cd "$1" && pwd)
SRC=$(cd "$2" && pwd)
tmp=$(scratch_dir demo-check)
at_exit 'rm -rf "$tmp"'
install="$tmp/install"

# A folder that holds something else is not emptied.
mkdir -p "$tmp/other" && echo keep > "$tmp/other/file"
if VASK_DEMO_BUILD="$BUILD" VASK_DEMO_INSTALL="$tmp/other" VASK_DEMO_SETUP=0 \
     bash "$SRC/scripts/demo" --check > "$tmp/other.out" 2>&1; then
  fail "scripts/demo replaced a folder that held no demo installation"
elif [ -f "$tmp/other/file" ]; then pass "a foreign folder is left alone"
else fail "a foreign folder lost its file"; fi

VASK_DEMO_BUILD="$BUILD" VASK_DEMO_INSTALL="$install" VASK_DEMO_SETUP=0 \
  bash "$SRC/scripts/demo" --check > "$tmp/demo.out" 2>&1 \
  || { cat "$tmp/demo.out" >&2; die "scripts/demo --check failed"; }
grep -qF "demo installation: $install" "$tmp/demo.out" && pass "scripts/demo --check made $install" \
  || fail "scripts/demo said: $(tail -3 "$tmp/demo.out")"
# A second run replaces its own earlier installation.
VASK_DEMO_BUILD="$BUILD" VASK_DEMO_INSTALL="$install" VASK_DEMO_SETUP=0 \
  bash "$SRC/scripts/demo" --check > "$tmp/demo2.out" 2>&1 && pass "a second run replaces the installation" \
  || fail "second run: $(tail -3 "$tmp/demo2.out")"

C="$install/C"
V="$C/BLENK/VASK"
# bytes FILE TEXT LABEL: the file holds exactly the records of TEXT (CR LF each)
bytes() {
  if cmp -s "$1" <(printf '%s\n' "$2" | sed 's/$/\r/'); then pass "$3"; else fail "$3: $(od -c "$1" 2>&1 | head -3)"; fi
}
bytes "$C/LUM/noxt.ini" $'C:\nC:' "noxt.ini: drive C, two records"
bytes "$V/STARTDIR.INI" "Unset" "STARTDIR.INI: Unset"
bytes "$V/CURDIR.INI" "Unset" "CURDIR.INI: Unset"
bytes "$V/versionnum.dat" "VASK Tools 1.0 demo" "versionnum.dat: the version text"
bytes "$V/DRUV/CHMNUM.DAT" "  5" "CHMNUM.DAT: five chemicals"

# size FILE BYTES LABEL: direct record files have no line ends
size() {
  local n; n=$(stat -c %s "$1" 2>/dev/null || echo missing)
  if [ "$n" == "$2" ]; then pass "$3"; else fail "$3: $n bytes, expected $2"; fi
}
size "$V/DRUV/PLCROP.DAT" $((25 * 336)) "PLCROP.DAT: 25 crops of 336 bytes"
size "$V/DRUV/SCEN.DAT" $((4 * 116)) "SCEN.DAT: R1 to R4 of 116 bytes"
size "$V/DRUV/LAY-ALL.DAT" $((12 * 82)) "LAY-ALL.DAT: 12 layers of 82 bytes"
size "$V/DRUV/CHMDAT.DAT" $((5 * 760)) "CHMDAT.DAT: 5 chemicals of 760 bytes"
for s in 1 2 3 4; do
  if [ "$(dd if="$V/DRUV/SCEN.DAT" bs=116 skip=$((s - 1)) count=1 2>/dev/null | head -c 2)" == "R$s" ]; then
    pass "SCEN.DAT record $s is R$s"
  else fail "SCEN.DAT record $s"; fi
done
# Five chemicals, some with metabolites.
for chem in Alphazine Betanol Gammafos Deltamid Epsilox; do
  grep -qF "$chem" "$V/DRUV/CHMDAT.DAT" && pass "CHMDAT.DAT holds $chem" || fail "CHMDAT.DAT lacks $chem"
done
for met in "Betanol acid" "Gamma-OH" "Gamma diacid" "Epsilox-M2"; do
  grep -qF "$met" "$V/DRUV/CHMDAT.DAT" || fail "CHMDAT.DAT lacks the metabolite $met"
done

# Twenty years of daily weather from 1975 (7305 days), two files with the
# 29-record header.
for f in R1_CHAT.MET:7305 R2_HAMB.MET:7334 R3_PIAC.MET:7305 R4_SEVI.MET:7334; do
  name=${f%%:*}; want=${f##*:}
  n=$(grep -c $'\r$' "$V/MET/$name" 2>/dev/null || echo 0)
  [ "$n" == "$want" ] && pass "$name: $want records" || fail "$name: $n records, expected $want"
done
# Rain on some days, dry spells of a week or more, wet periods of three days or more.
awk -v RS='\r\n' 'length($0) > 20 && substr($0, 1, 1) == " " {
    p = substr($0, 8, 10) + 0
    if (p > 0) { wet++; run_w++; if (run_d >= 7) dry_spells++; run_d = 0; if (run_w == 3) wet_periods++ }
    else { run_d++; run_w = 0 }
  } END { printf "wet days %d, dry spells %d, wet periods %d\n", wet, dry_spells, wet_periods
          exit !(wet > 1000 && dry_spells > 50 && wet_periods > 50) }' "$V/MET/R1_CHAT.MET" > "$tmp/met.txt" \
  && pass "R1_CHAT.MET: $(cat "$tmp/met.txt")" || fail "R1_CHAT.MET weather: $(cat "$tmp/met.txt")"

# The programs: the real grapher, the stand-ins, executable.
for exe in DRUV/DRUV.exe DRUV/ZALP.exe progs/HUNEX.exe; do
  [ -x "$V/$exe" ] && cmp -s "$V/$exe" "$BUILD/tools/standin" && pass "$exe is the stand-in" || fail "$exe"
done
[ -x "$C/TORVEN/K5M/WRITE.EXE" ] && cmp -s "$C/TORVEN/K5M/WRITE.EXE" "$BUILD/tools/standin" \
  && pass "WRITE.EXE is the stand-in" || fail "WRITE.EXE"
[ -x "$V/K5M/K5M.exe" ] && cmp -s "$V/K5M/K5M.exe" "$BUILD/PELLIX/k5m" && pass "K5M.exe is the grapher" || fail "K5M.exe"

# The BLENK projects: every listed location but one holds crop folders with VASK.VSK.
records=$(grep -c $'\r$' "$V/VASK.PRJ")
[ "$records" == 4 ] && pass "VASK.PRJ lists four projects" || fail "VASK.PRJ: $records records"
while IFS= read -r rec; do
  rec=${rec%$'\r'}
  loc=$(printf '%s' "${rec:20:80}" | sed 's/ *$//')
  dir="$install/C/${loc#C:\\}"; dir=${dir//\\//}
  if [ "$loc" == 'C:\BLENKPROJECTS\Missing' ]; then
    [ ! -e "$dir" ] && pass "the project without a folder has none" || fail "$loc exists"
    continue
  fi
  n=$(find "$dir/VASK" -mindepth 2 -maxdepth 2 -name VASK.VSK 2>/dev/null | wc -l)
  [ "$n" -ge 1 ] && pass "$loc: $n crop folder(s) with VASK.VSK" || fail "$loc: no crop folder"
done < "$V/VASK.PRJ"
# Windows over the year's end, two and three compounds, several applications.
grep -q '^Relationship:3' "$C/BLENKPROJECTS/Gamma/VASK/Vines_late_applns/VASK.VSK" && pass "a project with three compounds" \
  || fail "no three-compound project"
grep -q '^Relationship:2' "$C/BLENKPROJECTS/Beta/VASK/Cereals_winter/VASK.VSK" && pass "a project with two compounds" \
  || fail "no two-compound project"
awk -v RS='\r\n' '/^First day/ { f = $NF } /^Last day/ { if ($NF + 0 <= f + 0) over = 1 } END { exit !over }' \
  "$C/BLENKPROJECTS/Beta/VASK/Cereals_winter/VASK.VSK" && pass "an application window over the year's end" \
  || fail "no window over the year's end"

# The shell starts on the tree and offers the projects.
printf 'push 101 1016\npush 101 2\n' > "$tmp/script"
status=0
(cd "$tmp" && VASK_KIT=headless VASK_KIT_SCRIPT="$tmp/script" VASK_KIT_LOG="$tmp/log" VASK_DRIVES="$install" \
   timeout 60 "$BUILD/shell/noxt" > "$tmp/noxt.out" 2>&1) || status=$?
[ "$status" == 0 ] && pass "the shell starts and ends on the tree" || fail "shell status $status"
grep -qF '"ev":"put","dialog":108,"field":1027,"entries":["Alphazine maize","Betanol cereals","Gammafos vines"]' "$tmp/log" \
  && pass "the shell offers the three projects" || fail "projects offered: $(grep '"field":1027' "$tmp/log")"

# --with-results puts the results into the crop folder itself: the crop list
# then names it once, and the folder holds both VASK.VSK and the results.
wr="$tmp/with-results"
"$BUILD/tools/mkdemo" "$wr" --with-results > /dev/null || fail "mkdemo --with-results"
crops=$(find "$wr/C/BLENKPROJECTS/Alpha/VASK" -mindepth 1 -maxdepth 1 -type d -iname maize | wc -l)
[ "$crops" == 1 ] && pass "--with-results: one maize crop folder" || fail "--with-results: $crops maize folders"
maize="$wr/C/BLENKPROJECTS/Alpha/VASK/Maize"
[ -f "$maize/VASK.VSK" ] && ls "$maize" | grep -qi '\.scn$' && pass "--with-results: results beside VASK.VSK" \
  || fail "--with-results: $(ls "$maize" 2>&1 | head -3)"
printf 'push 101 1016\npush 101 2\n' > "$tmp/script"
(cd "$tmp" && VASK_KIT=headless VASK_KIT_SCRIPT="$tmp/script" VASK_KIT_LOG="$tmp/log-wr" VASK_DRIVES="$wr" \
   timeout 60 "$BUILD/shell/noxt" > "$tmp/noxt-wr.out" 2>&1) || true
grep -qF '"ev":"put","dialog":108,"field":1026,"entries":["hops","maize"]' "$tmp/log-wr" \
  && pass "--with-results: the crop list shows maize once" || fail "crops offered: $(grep '"field":1026' "$tmp/log-wr")"

finish
