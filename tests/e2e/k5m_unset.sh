#!/usr/bin/env bash
# k5m ends at once and without a message when CURDIR.INI holds only "Unset",
# and, with its window closed, after a message when the project has no
# scenario file.
set -euo pipefail
build=$1
source "$2/tests/e2e/k5m_lib.bash"

printf 'Unset\r\n' > "$C/BLENK/VASK/CURDIR.INI"
k5m_run 'menu 40002'
[ "$status" -eq 0 ] || die "k5m ended with status $status on Unset"
expect_from_start '{"ev":"window","flags":39,"menu":30001,"title":"KIRVA VASK Output Generator","hidden":false}'
expect '{"ev":"load","dialog":101}'
expect '{"ev":"exit","status":0}'
absent '"ev":"message"'
absent '"ev":"menu-delete"'
absent '"ev":"step"'
[ ! -e "$tmp/debug.txt" ] || die "debug file written before the Unset test"

# A project directory without *.scn files.
k5m_project 'EMPTY PROJ' 1111
k5m_run 'menu 40002'
[ "$status" -eq 0 ] || die "k5m ended with status $status without scenario files"
logged '{"ev":"message","title":"Warning","text":"The project directory C:\\EMPTY PROJ holds no simulation results yet: it has no scenario file (*.scn). K5M will close.","buttons":0,"icon":2,"answer":1}'
expect_from_start '{"ev":"windowclose"}'
expect '{"ev":"exit","status":0}'
absent '"ev":"step"'
[ "$(cat "$tmp/debug.txt")" = $'C:\\EMPTY PROJ\\MASTER.WQX\r' ] || die "debug file: $(cat "$tmp/debug.txt")"
finish
