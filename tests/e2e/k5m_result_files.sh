#!/usr/bin/env bash
# Missing or short result files end k5m through the record layer's message;
# a summary table created before the failure is left empty, an older one of
# another compound unchanged.
set -euo pipefail
build=$1
source "$2/tests/e2e/k5m_lib.bash"

k5m_project PROJ 1111
k5m_scenario R1one.scn AAAA 1 'one compound'
rm "$proj/AAA1MAIZ.MB"
k5m_run 'menu 40002'
[ "$status" -eq 1 ] || die "status $status with a missing mass-balance file"
grep -qF '{"ev":"message","title":"File Error","text":"File not found on unit 31\nFile: C:\\PROJ\\AAA1MAIZ.MB"' "$log" ||
  die "no file message for the missing mass-balance file"
absent '"ev":"page"'

# The daily series ends in January 1976, before the stop day (31 May 1976).
k5m_scenario R1one.scn AAAA 1 'one compound'
head -n 400 "$proj/AAAMAI.ZTS" > "$tmp/zts" && mv "$tmp/zts" "$proj/AAAMAI.ZTS"
k5m_run 'menu 40002'
[ "$status" -eq 1 ] || die "status $status with a short daily series"
grep -qF '"ev":"message","title":"File Error"' "$log" || die "no file message for the short daily series"
grep -qF 'AAAMAI.ZTS' "$log" || die "the message does not name the daily series file"
# The tables were complete before the daily series was read.
[ "$(grep -c $'\r$' "$proj/AAAA.TAB")" -eq 133 ] || die "summary table not complete"

# A short annual file: the table opened before the failure stays empty.
rm -f "$proj/AAAA.TAB"
k5m_scenario R1one.scn AAAA 1 'one compound'
head -n 12 "$proj/AAAAMAIZ.HYD" > "$tmp/hyd" && mv "$tmp/hyd" "$proj/AAAAMAIZ.HYD"
k5m_run 'menu 40002'
[ "$status" -eq 1 ] || die "status $status with a short hydrology file"
grep -qF '"ev":"message","title":"File Error"' "$log" || die "no file message for the short file"
[ -e "$proj/AAAA.TAB" ] && [ ! -s "$proj/AAAA.TAB" ] || die "new summary table not left empty"
finish
