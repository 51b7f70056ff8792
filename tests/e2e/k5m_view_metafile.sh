#!/usr/bin/env bash
# Metafiles exported by the real k5m, read back with an independent reader
# (emf2svg-conv): the mass-balance table holds its title and its cells, the
# start view and the seasonal graph their titles.
set -euo pipefail
build=$1
source "$2/tests/e2e/k5m_lib.bash"
need emf2svg-conv

k5m_project PROJ 1111
k5m_scenario R1a.scn AAAA 3 'R1 scen'

# svg_holds FILE TEXT...: the SVG of the metafile FILE holds each TEXT.
svg_holds() {
  local emf=$1 svg=$tmp/out.svg t
  shift
  [ -s "$emf" ] || die "$emf not written"
  emf2svg-conv -i "$emf" -o "$svg" || die "emf2svg-conv could not read $emf"
  for t in "$@"; do grep -qF -- ">$t<" "$svg" || grep -qF -- "$t" "$svg" || die "$emf lacks: $t"; done
}

# Mass-balance table: row 1 of compound 1 holds 0.1400E+05 and 0.300E+04;
# the name is typed without extension and gets .WMF.
k5m_run $'menu 40010\nanswer ok "C:\\PROJ\\table"\nmenu 40001\nmenu 40002'
[ "$status" -eq 0 ] || die "status $status"
svg_holds "$proj/table.WMF" "Annual Mass Balance at Bottom of Soil Core (g/ha)" \
  "Scenario - COMPOUND-0/R1 scen,  Crop - Maize" "0.1400E+05" "0.300E+04" "Difference" "Year(s)"

# The start view and the seasonal graph.
k5m_run $'answer ok "C:\\PROJ\\start"\nmenu 40001\nmenu 40013\nanswer ok "C:\\PROJ\\season.wmf"\nmenu 40001\nmenu 40002'
svg_holds "$proj/start.WMF" "Annual Mass Balance at Bottom of Soil Core" "Volitilized" "Mass (g/ha)"
svg_holds "$proj/season.wmf" "Seasonal VASK Loading to ZEBROL" "Julian Day"
finish
