#!/bin/sh
# Runs a test program on a virtual X screen of 1024x700 with a window
# manager, where windows are framed, placed and activated by it as on a
# desktop: xvfb-run gives the screen, openbox manages its windows.
# Usage: under_window_manager.sh <test program> [its arguments]
set -u
if [ -z "${UNDER_VIRTUAL_SCREEN:-}" ]; then
  UNDER_VIRTUAL_SCREEN=1 exec xvfb-run -a -s "-screen 0 1024x700x24" "$0" "$@"
fi
openbox >/dev/null 2>&1 &
manager=$!
# The manager takes the screen before the first window opens.
sleep 1
QT_QPA_PLATFORM=xcb "$@"
status=$?
kill "$manager"
wait "$manager" 2>/dev/null
exit "$status"
