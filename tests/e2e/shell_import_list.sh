#!/usr/bin/env bash
# The import button of the shell, run headless: the project list keeps only
# projects with a VASK folder, the crop list shows the recognised crop folders
# in lower case, and picking another project refills fields 1014, 1015, 1020
# and the crop list.
source "$(dirname "$0")/check_lib.bash"
build=$1
noxt="$build/shell/noxt"

tmp=$(scratch_dir shell-import-list)
at_exit 'rm -rf "$tmp"'
C="$tmp/drives/C"
vask="$C/BLENK/VASK"
mkdir -p "$C/LUM" "$vask"
printf 'C:\r\n' > "$C/LUM/NOXT.INI"
printf '%-120s\r\n' Unset > "$vask/STARTDIR.INI"
printf 'NOXT list test\r\n' > "$vask/versionnum.dat"
printf 'Unset\r\n' > "$vask/CURDIR.INI"

# VASK.PRJ: name (20), location (80), creation date and time (17).
project() { printf '%-20s%-80s%-17s\r\n' "$1" "$2" "$3"; }
{
  project One 'C:\PRJ\ONE' '01-02-2003 04:05'
  project Two 'C:\PRJ\TWO' '02-02-2003 04:05'
  project Three 'C:\PRJ\THREE' '03-02-2003 04:05'
  project Four 'C:\PRJ\FOUR' '04-02-2003 04:05'
} > "$vask/VASK.PRJ"
mkdir -p "$C/PRJ/ONE/VASK/Maize" "$C/PRJ/ONE/VASK/Hops"   # two crops
mkdir -p "$C/PRJ/TWO"                                      # no VASK folder
mkdir -p "$C/PRJ/THREE/VASK"                               # empty VASK folder
mkdir -p "$C/PRJ/FOUR/VASK/MAIZE" "$C/PRJ/FOUR/VASK/Maize 2"

cat > "$tmp/script" <<'STEPS'
push 101 1016
# Four (entry 3 of the kept projects)
set 108 1027 3
change 108 1027
# Three: the empty VASK folder
set 108 1027 2
change 108 1027
push 101 2
STEPS

status=0
(cd "$tmp" && VASK_KIT=headless VASK_KIT_SCRIPT="$tmp/script" VASK_KIT_LOG="$tmp/log" \
  VASK_DRIVES="$tmp/drives" timeout 30 "$noxt") || status=$?
log="$tmp/log"
LOG=$log
[ "$status" -eq 0 ] || die "noxt ended with status $status"

# Each expected line must appear after the one before it.
location() { printf '{"ev":"put","dialog":108,"field":1014,"value":"%s%*s"}' "$1" $((80 - $2)) ''; }

expect '{"ev":"event","type":3,"info":[101,1016,0,0,0,0,0,0,0,0,0,0,0,0,0,0]}'
expect '{"ev":"put","dialog":108,"field":1026,"entries":["hops","maize"],"selected":1}'
expect '{"ev":"put","dialog":108,"field":1027,"entries":["One","Three","Four"],"selected":1}'
expect "$(location 'C:\\\\PRJ\\\\ONE' 10)"
expect '{"ev":"put","dialog":108,"field":1015,"value":"01-02-2003 04:05 "}'
expect '{"ev":"show","dialog":108,"x":-1,"y":-1,"field":0,"type":3,"title":""}'

expect '{"ev":"event","type":10,"info":[108,0,1027,0,0,0,0,0,0,0,0,0,0,0,0,0]}'
expect "$(location 'C:\\\\PRJ\\\\FOUR' 11)"
expect '{"ev":"put","dialog":108,"field":1015,"value":"04-02-2003 04:05 "}'
expect '{"ev":"put","dialog":108,"field":1020,"value":3}'
expect '{"ev":"put","dialog":108,"field":1026,"entries":["maize"],"selected":1}'

expect '{"ev":"event","type":10,"info":[108,0,1027,0,0,0,0,0,0,0,0,0,0,0,0,0]}'
expect "$(location 'C:\\\\PRJ\\\\THREE' 12)"
expect '{"ev":"put","dialog":108,"field":1015,"value":"03-02-2003 04:05 "}'
expect '{"ev":"put","dialog":108,"field":1020,"value":2}'
expect '{"ev":"put","dialog":108,"field":1026,"entries":[],"selected":0}'

if grep -q '"ev":"message"' "$log"; then die "unexpected message box"; fi
finish
