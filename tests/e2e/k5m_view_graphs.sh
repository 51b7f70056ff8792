#!/usr/bin/env bash
# The graph views of k5m through the headless kit: the start view drawn at
# start-up, the Graphs menu's hydrology and seasonal graphs, a compound
# change, Print of the seasonal graph with nothing redrawn on the screen, a
# cancelled export drawing on the screen, and the seasonal graph's debug lines.
set -euo pipefail
build=$1
source "$2/tests/e2e/k5m_lib.bash"
need python3

# red_bars N DEVICE: vertical red lines of page N of DEVICE.
red_bars() {
  python3 - "$log" "$1" "$2" <<'PY'
import json, sys
pages = [e for e in map(json.loads, open(sys.argv[1])) if e.get("ev") == "page" and e["device"] == sys.argv[3]]
n = int(sys.argv[2])
page = pages[n - 1] if n > 0 else pages[n]
print(sum(1 for p in page["list"] if p["k"] == "line" and p["c"] == "#ff0000" and p["p"][0] == p["p"][2]))
PY
}

k5m_project PROJ 1111
k5m_scenario R1a.scn AAAA 3 'R1 scen'

# The start view, drawn at start-up before any step.
run $'menu 40002'
[ "$status" -eq 0 ] || die "status $status"
[ "$(pages_of screen)" -ge 1 ] || die "nothing drawn at start-up"
for t in "Annual Mass Balance at Bottom of Soil Core" "CROP: Maize  SCENARIO: COMPOUND-0/R1 scen" \
         "Mass (g/ha)" "Year" "Decayed" "Volitilized" "K5M end-to-end test version"; do
  has_text 1 screen "$t"
done

# The hydrology graph: both panels, the key and the title.
run $'menu 40023\nmenu 40002'
for t in "Annual Hydrology Summary at Bottom of Soil Core" "Water Balance (mm)" \
         "Precipitation (mm)" "Period" "Leachate" "ET" "Runoff"; do
  has_text -1 screen "$t"
done
hydrology=$(page_texts -1 screen)

# A compound change redraws view 13 unchanged (the water is the parent's).
run $'menu 40023\nmenu 40011\nset 101 1007 2\npush 101 1\nmenu 40002'
[ "$(page_texts -1 screen)" = "$hydrology" ] || die "the hydrology graph changed with the compound"

# ... and view 10 with the bars and the name of the new compound.
run $'menu 40011\nset 101 1007 3\npush 101 1\nmenu 40002'
has_text -1 screen "CROP: Maize  SCENARIO: COMPOUND-2/R1 scen"

# The seasonal graph: a window of 181 days (1976 is a leap year); every day
# is marked (element 10 is 1100 + day), so 181 red bars and 362 debug lines.
run $'menu 40013\nmenu 40002'
has_text -1 screen "Seasonal VASK Loading to ZEBROL"
has_text -1 screen "Julian Day"
has_text -1 screen "Mass of pesticide in runoff and sediment (g/ha)"
[ "$(red_bars -1 screen)" -eq 181 ] || die "red bars: $(red_bars -1 screen)"
debug=$tmp/debug.txt
[ "$(grep -c '^I=' "$debug")" -eq 181 ] || die "I lines: $(grep -c '^I=' "$debug")"
[ "$(grep -c '^DLY10=' "$debug")" -eq 181 ] || die "DLY10 lines"
[ "$(wc -l < "$debug")" -eq 363 ] || die "debug lines: $(wc -l < "$debug")"
# Each day: its number, then its mark in E12.4 form without leading blanks;
# the days follow one another.
awk 'NR > 1 { sub(/\r$/, "") }
     NR > 1 && NR % 2 == 0 { if ($0 !~ /^I=[0-9]+$/) exit 1; d = substr($0, 3) + 0
                             if (prev && d != prev + 1) exit 1; prev = d }
     NR > 1 && NR % 2 == 1 { if ($0 !~ /^DLY10=0\.1[0-9][0-9][0-9]E\+04$/) exit 1 }' "$debug" ||
  die "debug lines out of form: $(sed -n 2,5p "$debug")"

# Print of the seasonal graph: one printer page, nothing drawn on the
# screen after the start-up, and the day lines written again.
run $'menu 40013\nmenu 40024\nmenu 40002'
[ "$(pages_of printer)" -eq 1 ] || die "printer pages: $(pages_of printer)"
has_text 1 printer "Seasonal VASK Loading to ZEBROL"
python3 - "$log" <<'PY' || die "the screen was redrawn by Print"
import json, sys
events = [json.loads(l) for l in open(sys.argv[1])]
start = max(i for i, e in enumerate(events) if e.get("ev") == "step" and e["text"] == "menu 40024")
sys.exit(any(e.get("ev") == "page" and e["device"] == "screen" for e in events[start:]))
PY
[ "$(wc -l < "$debug")" -eq 725 ] || die "debug lines after print: $(wc -l < "$debug")"

# Export of the start view cancelled: the graph is drawn on the screen again.
run $'answer cancel\nmenu 40001\nmenu 40002'
logged '{"ev":"dialog","kind":"save","title":"Save a Graph","filter":"Windows Metafile |*.WMF|","name":"C:\\PROJ\\","answer":"cancel"}'
[ "$(pages_of metafile)" -eq 0 ] || die "a metafile page after a cancel"
[ "$(pages_of screen)" -ge 2 ] || die "the graph was not drawn again"
has_text -1 screen "Annual Mass Balance at Bottom of Soil Core"

# Export of the seasonal graph confirmed: the metafile holds its title.
run $'menu 40013\nanswer ok "C:\\PROJ\\season"\nmenu 40001\nmenu 40002'
[ -s "$proj/season.WMF" ] || die "season.WMF not written"
has_text 1 metafile "Seasonal VASK Loading to ZEBROL"
finish
