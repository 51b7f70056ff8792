#!/usr/bin/env bash
# DOS-Tables of k5m: the open-file dialog over the summary tables, and the
# viewer stand-in started with the chosen path as its one argument, whole,
# although the path holds blanks and makes the command line longer than 80.
# A typed name that does not exist is reported, not made.
set -euo pipefail
build=$1
source "$2/tests/e2e/k5m_lib.bash"

dir='PROJECTS\LONG FOLDER NAME WITH BLANKS\MAIZE STEP4 RESULTS'
k5m_project "$dir" 1111
k5m_scenario R1one.scn AAAA 1 'one compound'
mkdir -p "$C/TORVEN/K5M"
cat > "$C/TORVEN/K5M/WRITE" <<'VIEWER'
#!/bin/sh
# Viewer stand-in: appends its argument count and first argument, one line a call.
printf '%s|%s\n' "$#" "$1" >> "$(dirname "$0")/calls.txt"
VIEWER
chmod +x "$C/TORVEN/K5M/WRITE"

table="C:\\$dir\\AAAA.TAB"
: > "$proj/Z\" --B.TAB"  # a table (after AAAA.TAB) whose name holds a double quote
json() { printf '%s' "$1" | sed 's/\\/\\\\/g'; }
k5m_run "menu 40026
answer ok \"$table\"
menu 40026
answer cancel
menu 40026
answer ok \"C:\\$dir\\NEW.TAB\"
menu 40026
answer ok \"C:\\$dir\\Z\" --B.TAB\"
menu 40002"
[ "$status" -eq 0 ] || die "status $status"

grep -qF "{\"ev\":\"dialog\",\"kind\":\"open\",\"title\":\"DOS Tables\",\"filter\":\"Summary Tables |*.TAB|\",\"name\":\"$(json "$table")\",\"answer\":\"ok\"" "$log" ||
  die "no DOS Tables dialog starting at $table"
spawns=$(grep -c '"ev":"spawn"' "$log" || true)
[ "$spawns" -eq 1 ] || die "$spawns viewer starts, expected 1 (the cancelled dialog, the missing file and the quoted name start none)"
grep -qF "{\"ev\":\"message\",\"title\":\"Error\",\"text\":\"The summary table file $(json "C:\\$dir\\NEW.TAB") was not found.\"" "$log" ||
  die "no message for the name that does not exist"
# A double quote cannot travel inside the viewer's one argument: refused.
grep -qF "{\"ev\":\"message\",\"title\":\"Error\",\"text\":\"The viewer cannot be started on $(json "C:\\$dir\\Z")\\\" --B.TAB: a file name with a double quote cannot be passed to it.\"" "$log" ||
  die "no message for the name with a double quote"
grep '"ev":"spawn"' "$log" | head -1 | grep -qF "\"argv\":[\"$C/TORVEN/K5M/WRITE\",\"$(json "$table")\"]" ||
  die "viewer argv"

calls="$C/TORVEN/K5M/calls.txt"
for _ in $(seq 50); do [ -s "$calls" ] && break; sleep 0.1; done
[ "$(cat "$calls")" = "1|$table" ] || die "viewer calls: $(cat "$calls")"
[ ! -e "$proj/NEW.TAB" ] || die "NEW.TAB was made"
finish
