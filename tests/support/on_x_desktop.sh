#!/bin/sh
# Runs a test program on a real X server (Xvfb) with a window manager (openbox), as a
# shop's desktop shows the program: the window manager places, activates and focuses the
# windows, and the test's clicks and keys come through X.
# Usage: on_x_desktop.sh <program> [arguments...]
set -eu
exec xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" sh -c '
  # The X server stamps the keys xdotool gives it, as a real one stamps a device'"'"'s: it
  # goes before the machine'"'"'s other work where it may, so a busy machine does not stretch
  # the gaps between them.
  renice -n -10 -p $(pgrep -f "^Xvfb $DISPLAY ") >/dev/null 2>&1 || true
  ready=$(mktemp -u)
  openbox --startup "touch $ready" >/dev/null 2>&1 &
  wm=$!
  tries=0
  while [ ! -e "$ready" ] && [ $tries -lt 100 ]; do sleep 0.1; tries=$((tries + 1)); done
  rm -f "$ready"
  status=0
  QT_QPA_PLATFORM=xcb "$@" || status=$?
  kill $wm 2>/dev/null || true
  exit $status
' on_x_desktop "$@"
