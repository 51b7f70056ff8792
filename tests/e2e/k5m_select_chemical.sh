#!/usr/bin/env bash
# The Select Chemical dialog of k5m: shown semi-modeless with Cancel first,
# OK makes the chosen compound the shown one and redraws the current view,
# Cancel only hides; the radio states follow the first scenario only.
set -euo pipefail
build=$1
source "$2/tests/e2e/k5m_lib.bash"

k5m_project PROJ 1111
k5m_scenario R1one.scn AAAA 1 'one compound'
k5m_scenario R2three.scn BBBB 3 'three compounds'

k5m_run '# a three-compound scenario after a one-compound start
menu 40035
menu 40010
menu 40011
set 101 1007 2
push 101 1
menu 40011
set 101 1007 3
push 101 2
menu 40002'
[ "$status" -eq 0 ] || die "status $status"
expect_from_start '{"ev":"load","dialog":101}'
expect '{"ev":"state","dialog":101,"field":1008,"state":0}'
expect '{"ev":"state","dialog":101,"field":1009,"state":0}'
[ "$(grep -c '"ev":"state"' "$log")" -eq 2 ] || die "radio states set again after start-up"
[ -e "$C/PROJ/BBB3.TAB" ] || die "the three-compound scenario was not loaded"

# screen_page_after LINE TEXT: the screen page that the event after log line
# LINE drew (the kit logs it when the program next waits) holds TEXT.
screen_page_after() {
  awk -v a="$1" -v t="$2" 'NR > a && /"ev":"step"/ { exit }
    NR > a && /"ev":"page","device":"screen"/ && index($0, t) { f = 1 }
    END { exit !f }' "$log"
}

expect '{"ev":"event","type":2,"info":[0,40011,0,0,0,0,0,0,0,0,0,0,0,0,0,0]}'
expect '{"ev":"show","dialog":101,"x":-1,"y":-1,"field":2,"type":3,"title":"Select Chemical"}'
expect '{"ev":"event","type":3,"info":[101,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0]}'
pushed=$last
expect '{"ev":"hide","dialog":101}'
# OK with Metabolite 1: the mass-balance table is drawn again for compound 2.
screen_page_after "$pushed" "COMPOUND-1" || die "no redraw for Metabolite 1"

expect '{"ev":"show","dialog":101,"x":-1,"y":-1,"field":2,"type":3,"title":"Select Chemical"}'
expect '{"ev":"event","type":3,"info":[101,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0]}'
pushed=$last
expect '{"ev":"hide","dialog":101}'
if screen_page_after "$pushed" '"ev":"page"'; then die "Cancel redrew the view"; fi
expect '{"ev":"exit","status":0}'
finish
