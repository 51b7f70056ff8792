#!/usr/bin/env bash
# The Scenario menu of k5m: entries of unselected scenarios removed, the list
# sorted without regard to case, the first listed file loaded at start-up,
# and the scenario commands matching the first two characters exactly.
set -euo pipefail
build=$1
source "$2/tests/e2e/k5m_lib.bash"

# Only R1 and R3 selected.
k5m_project PROJ 1010
k5m_scenario R4xxx.scn CCCC 1 'R4 scenario'
k5m_scenario r1xxx.scn AAAA 1 'lower r1'
k5m_scenario R1yyy.scn BBBB 1 'upper R1'
tables() { (cd "$proj" && ls *.TAB 2>/dev/null | tr '\n' ' '); }

# Start-up loads r1xxx.scn; R1 loads R1yyy.scn (r1xxx does not match "R1").
k5m_run $'menu 40034\nmenu 40002'
[ "$status" -eq 0 ] || die "status $status"
expect_from_start '{"ev":"menu-delete","id":40035}'
expect '{"ev":"menu-delete","id":40037}'
absent '"id":40034'
absent '"id":40036'
# One compound: both metabolite buttons disabled.
expect '{"ev":"state","dialog":101,"field":1008,"state":0}'
expect '{"ev":"state","dialog":101,"field":1009,"state":0}'
expect '{"ev":"exit","status":0}'
absent '"ev":"message"'
[ "$(tables)" = "AAAA.TAB BBBB.TAB " ] || die "tables after R1: $(tables)"
[ "$(cat "$tmp/debug.txt")" = $'C:\\PROJ\\MASTER.WQX\r' ] || die "debug file: $(cat "$tmp/debug.txt")"

# R3 matches no file: it has no results, the user is told, nothing is loaded.
rm -f "$proj"/*.TAB
k5m_run $'menu 40036\nmenu 40002'
[ "$status" -eq 0 ] || die "status $status"
grep -qF '{"ev":"message","title":"Warning","text":"Scenario R3 has no results in the project directory C:\\PROJ: no scenario file there begins with R3. The scenario shown stays loaded.",' "$log" ||
  die "no message for R3"
[ "$(tables)" = "AAAA.TAB " ] || die "tables after R3: $(tables)"

# Two files begin with "R2": the later one in list order wins.
k5m_project PROJ 1111
k5m_scenario R2b.scn EEEE 1 'second R2'
k5m_scenario R2a.scn DDDD 1 'first R2'
rm -f "$proj"/*.TAB
k5m_run $'menu 40035\nmenu 40002'
[ "$status" -eq 0 ] || die "status $status"
absent '"ev":"menu-delete"'
[ "$(tables)" = "AAAA.TAB EEEE.TAB " ] || die "tables after R2: $(tables)"

# A refused scenario (30 years) is reported and the loaded one stays.
sed -i 's/^Years:              20/Years:              30/' "$proj/R4xxx.scn"
rm -f "$proj"/*.TAB
k5m_run $'menu 40037\nmenu 40002'
[ "$status" -eq 0 ] || die "status $status"
grep -qF '{"ev":"message","title":"Error","text":"The scenario file C:\\PROJ\\R4xxx.scn gives 30 simulated years; a scenario has 20, 40 or 60. The scenario was not loaded.","buttons":0,"icon":2,' "$log" ||
  die "no message for the refused scenario"
[ "$(tables)" = "AAAA.TAB " ] || die "tables after the refused R4: $(tables)"
finish
