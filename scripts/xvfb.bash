# Sourced by scripts and tests that need an X server of their own.
#
#   xvfb_start [SCREEN]   starts Xvfb (SCREEN default 1280x1024x24) on a free
#                         display, exports DISPLAY and sets XVFB_PID; returns 1
#                         when no server came up
#
# Xvfb picks the display itself and writes its number to the descriptor of
# -displayfd once it accepts clients, so runs side by side (parallel CTest)
# never race for the same display and nobody polls for it.
xvfb_start() {
  local screen=${1:-1280x1024x24} fifo number=
  XVFB_PID=
  fifo=$(mktemp -u "${TMPDIR:-/tmp}/xvfb-display-XXXXXX")
  mkfifo "$fifo" || return 1
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  read -r -t 30 number <"$fifo" || number=
  rm -f "$fifo"
  if [ -z "$number" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
    return 1
  fi
  export DISPLAY=":$number"
  unset WAYLAND_DISPLAY
}
