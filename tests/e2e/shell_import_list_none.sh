#!/usr/bin/env bash
# The import button of the shell, run headless, when no project of VASK.PRJ
# has a VASK folder: dialog 108 is neither filled nor shown, no message is
# given, and the shell goes on serving its main window.
source "$(dirname "$0")/check_lib.bash"
build=$1
noxt="$build/shell/noxt"

tmp=$(scratch_dir shell-import-list-none)
at_exit 'rm -rf "$tmp"'
C="$tmp/drives/C"
vask="$C/BLENK/VASK"
mkdir -p "$C/LUM" "$vask" "$C/PRJ/TWO/vask_old"
printf 'C:\r\n' > "$C/LUM/NOXT.INI"
printf '%-120s\r\n' Unset > "$vask/STARTDIR.INI"
printf 'NOXT list test\r\n' > "$vask/versionnum.dat"
printf 'Unset\r\n' > "$vask/CURDIR.INI"
{
  printf '%-20s%-80s%-17s\r\n' Two 'C:\PRJ\TWO' '02-02-2003 04:05'
  printf '%-20s%-80s%-17s\r\n' Gone 'C:\PRJ\GONE' '05-02-2003 04:05'
} > "$vask/VASK.PRJ"

printf 'push 101 1016\npush 101 1016\npush 101 2\n' > "$tmp/script"

status=0
(cd "$tmp" && VASK_KIT=headless VASK_KIT_SCRIPT="$tmp/script" VASK_KIT_LOG="$tmp/log" \
  VASK_DRIVES="$tmp/drives" timeout 30 "$noxt") || status=$?
log="$tmp/log"
LOG=$log
[ "$status" -eq 0 ] || die "noxt ended with status $status"
[ "$(grep -c '"info":\[101,1016,' "$log")" -eq 2 ] || die "both pushes should be served"
if grep -q '"dialog":108,"field"' "$log"; then die "dialog 108 was filled"; fi
if grep -q '"ev":"show","dialog":108' "$log"; then die "dialog 108 was shown"; fi
if grep -q '"ev":"message"' "$log"; then die "unexpected message box"; fi
grep -qxF '{"ev":"exit","status":0}' "$log" || die "no normal end"
finish
