#!/usr/bin/env bash
# Print and Export of k5m redraw the current view on the printer or into a
# metafile and leave the screen alone; a cancelled export draws on the screen.
set -euo pipefail
build=$1
source "$2/tests/e2e/k5m_lib.bash"

k5m_project PROJ 1111
k5m_scenario R1one.scn AAAA 1 'one compound'
k5m_run 'menu 40013
menu 40024
menu 40001
answer ok "C:\PROJ\SEASON"
menu 40001
answer cancel
menu 40002'
[ "$status" -eq 0 ] || die "status $status"

# pages_after LINE: the devices of the pages logged for the event after LINE.
pages_after() {
  awk -v a="$1" 'NR > a && /"ev":"step"/ && !/"text":"answer/ { exit }
    NR > a && /"ev":"page"/ { match($0, /"device":"[a-z]*"/); printf "%s ", substr($0, RSTART + 10, RLENGTH - 11) }' "$log"
}
expect_from_start '{"ev":"event","type":2,"info":[0,40013,0,0,0,0,0,0,0,0,0,0,0,0,0,0]}'
[ "$(pages_after "$last")" = "screen " ] || die "seasonal graph: $(pages_after "$last")"
expect '{"ev":"event","type":2,"info":[0,40024,0,0,0,0,0,0,0,0,0,0,0,0,0,0]}'
[ "$(pages_after "$last")" = "printer " ] || die "print: $(pages_after "$last")"
expect '{"ev":"event","type":2,"info":[0,40001,0,0,0,0,0,0,0,0,0,0,0,0,0,0]}'
[ "$(pages_after "$last")" = "metafile " ] || die "export: $(pages_after "$last")"
[ -s "$C/PROJ/SEASON.WMF" ] || die "no metafile written"
expect '{"ev":"event","type":2,"info":[0,40001,0,0,0,0,0,0,0,0,0,0,0,0,0,0]}'
[ "$(pages_after "$last")" = "screen " ] || die "cancelled export: $(pages_after "$last")"
expect '{"ev":"exit","status":0}'
finish
