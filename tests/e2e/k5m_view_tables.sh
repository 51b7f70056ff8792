#!/usr/bin/env bash
# The table views of k5m through the headless kit: the Tables menu draws the
# mass-balance and hydrology tables with their cells as the formats print
# them; Print sends the page to the printer without a dialog; Export writes a
# metafile under the name of the save dialog (extension added) and a
# cancelled export draws on the screen; a compound change redraws the table.
set -euo pipefail
build=$1
source "$2/tests/e2e/k5m_lib.bash"
need python3

k5m_project PROJ 1111
k5m_scenario R1a.scn AAAA 3 'R1 scen'

# Mass-balance table: compound 1's file holds 2 y + v for value v of year y,
# so row 1 shows applied 1000 x 14 (G10.4: 0.1400E+05), runoff 1000 x 3
# (G10.3: 0.300E+04); the remaining mass grows by 2000 a row: difference
# 0.000 in row 1, then 2000.
run $'menu 40010\nmenu 40002'
[ "$status" -eq 0 ] || die "status $status"
has_text -1 screen "Annual Mass Balance at Bottom of Soil Core (g/ha)"
has_text -1 screen "Scenario - COMPOUND-0/R1 scen,  Crop - Maize"
has_text -1 screen "K5M end-to-end test version"
for cell in Appl/Formed Difference "Year(s)" 0.1400E+05 0.5200E+05 0.300E+04 0.000 2000. " 1" 20; do
  has_text -1 screen "$cell"
done

# Hydrology table: precipitation 10 x (3 + 1) = 40.00; leachate at the core
# bottom 4 l/ha x 0.0001 = 0.4000E-03; erosion 1000 x 7 = 7000.
run $'menu 40017\nmenu 40002'
has_text -1 screen "Annual Average of Selected Hydrologic Outputs (mm)"
for cell in Precipitation "Erosion (kg/ha)" 40.00 610.0 0.4000E-03 7000.; do has_text -1 screen "$cell"; done

# Print: one page on the printer, no dialog.
run $'menu 40010\nmenu 40024\nmenu 40002'
[ "$(pages_of printer)" -eq 1 ] || die "printer pages: $(pages_of printer)"
absent '"ev":"dialog"'
has_text 1 printer "Annual Mass Balance at Bottom of Soil Core (g/ha)"
has_text 1 printer "0.1400E+05"

# Export: the save dialog starts in the project folder with no name; the
# typed name gets the extension of the filter.
run $'menu 40017\nanswer ok "C:\\PROJ\\hydro"\nmenu 40001\nmenu 40002'
logged '{"ev":"dialog","kind":"save","title":"Save a Table","filter":"Windows Metafile |*.WMF|","name":"C:\\PROJ\\","answer":"ok","result":"C:\\PROJ\\hydro.WMF"}'
grep -q '"ev":"page","device":"metafile","file":"C:\\\\PROJ\\\\hydro.WMF"' "$log" || die "no metafile page"
[ -s "$proj/hydro.WMF" ] || die "hydro.WMF not written"
has_text 1 metafile "0.4000E-03"

# Export cancelled: the table is drawn on the screen and nothing is written.
rm -f "$proj"/*.WMF
run $'menu 40010\nanswer cancel\nmenu 40001\nmenu 40002'
logged '{"ev":"dialog","kind":"save","title":"Save a Table","filter":"Windows Metafile |*.WMF|","name":"C:\\PROJ\\","answer":"cancel"}'
[ "$(pages_of metafile)" -eq 0 ] || die "a metafile page after a cancel"
has_text -1 screen "Annual Mass Balance at Bottom of Soil Core (g/ha)"
has_text -1 screen "0.1400E+05"
[ -z "$(ls "$proj"/*.WMF 2>/dev/null)" ] || die "a metafile was written"

# Compound change: metabolite 1 (seed 3: 1000 x (3 + 12) = 0.1500E+05).
run $'menu 40010\nmenu 40011\nset 101 1007 2\npush 101 1\nmenu 40002'
has_text -1 screen "Scenario - COMPOUND-1/R1 scen,  Crop - Maize"
has_text -1 screen "0.1500E+05"
# The hydrology table keeps its numbers and names the new compound.
run $'menu 40017\nmenu 40011\nset 101 1007 3\npush 101 1\nmenu 40002'
has_text -1 screen "Scenario - COMPOUND-2/R1 scen,  Crop - Maize"
has_text -1 screen "0.4000E-03"
has_text -1 screen "40.00"
finish
