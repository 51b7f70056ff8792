#!/usr/bin/env bash
# Every crop of the demo installation imported through noxt, headless, on the
# demo's weather with rain: no message, DRUV started with "on3" (or "on4" for
# the Step 4 import into a new step4 folder), CURDIR.INI naming the project
# directory, and MASTER.WQX and JOV.TXT written with the crop and scenarios of
# the crop's VASK.VSK.
BUILD=$1
SRC=$2
source "$SRC/tests/e2e/shell_lib.bash"

"$BUILD/tools/mkdemo" "$DRIVES" > "$WORK/mkdemo.txt" 2>&1 || { cat "$WORK/mkdemo.txt" >&2; exit 1; }
version=$(head -c 19 "$VASK/versionnum.dat")

# import PROJECT-ENTRY CROP-ENTRY STEP DIR FOLDER CROP-LINE SCENARIO-FLAGS
# DIR is the project directory as the import spells it, FOLDER the same
# folder as it is spelled on disk (names are matched without regard to case).
import() {
  local project=$1 crop=$2 step=$3 dir=$4 folder=$5 crop_line=$6 flags=$7 steps="push 101 1016"
  if [ "$project" != 1 ]; then steps+=$'\n'"set 108 1027 $project"$'\n'"change 108 1027"; fi
  steps+=$'\n'"set 108 1026 $crop"
  if [ "$step" == 2 ]; then steps+=$'\n'"set 108 1029 2"; fi
  steps+=$'\n'"push 108 1"
  run_noxt "$steps"
  local label="import of $dir"
  # The script runs out while the shell waits for the next event.
  if [ "$STATUS" == 3 ]; then pass "$label: the shell goes on"; else fail "$label: exit status $STATUS"; fi
  expect_no_log "$label: no message" '"ev":"message"'
  expect_log "$label: DRUV started" "\"on$((step + 2))\"]"
  local h; h=$(host "$folder")
  if [ -f "$h/MASTER.WQX" ] && [ -f "$h/JOV.TXT" ]; then pass "$label: files written"
  else fail "$label: MASTER.WQX or JOV.TXT missing in $h"; fi
  local master; master=$(tr -d '\r\0' < "$h/MASTER.WQX" 2>/dev/null || true)
  [ "$(sed -n 5p <<< "$master")" == "$crop_line" ] && pass "$label: crop" || fail "$label: crop line $(sed -n 5p <<< "$master")"
  [ "$(sed -n 6p <<< "$master" | cut -c1-21)" == "SCENARIO       : $flags" ] && pass "$label: scenarios" \
    || fail "$label: scenario line $(sed -n 6p <<< "$master")"
  expect_file_is "$VASK/CURDIR.INI" "$(padded "$dir" 100)"$'\r\n'"$(padded "$version" 35)"$'\r\n' "$label: CURDIR.INI"
}

# Projects in list order: Alpha (hops, maize), Beta (cereals_winter), Gamma (potatoes, vines_late_applns).
P='C:\BLENKPROJECTS'
import 1 1 1 "$P\Alpha\vask\hops" "$P\Alpha\VASK\Hops" 'CROP           :  7 1' 1010
import 1 2 1 "$P\Alpha\vask\maize" "$P\Alpha\VASK\Maize" 'CROP           :  9 1' 1111
import 2 1 2 "$P\Beta\vask\cereals_winter\step4" "$P\Beta\VASK\Cereals_winter\step4" \
  'CROP           :  2 1' 1010
import 3 1 1 "$P\Gamma\vask\potatoes" "$P\Gamma\VASK\Potatoes" 'CROP           : 14 1' 1111
import 3 2 1 "$P\Gamma\vask\vines_late_applns" "$P\Gamma\VASK\Vines_late_applns" \
  'CROP           : 25 1' 0101
finish
