#!/bin/sh
# own_display_run.sh PROGRAM [ARGS...]: runs the program on a virtual display
# of its own (own_display.sh), so no other test's window takes its pointer or
# keys, and stops the display; the program's status is the script's. Without
# Xvfb the program runs on the display it was given.
if command -v Xvfb >/dev/null 2>&1; then
  own_display_from=250
  . "$(dirname "$0")/own_display.sh"
  trap 'kill "$own_display_pid" 2>/dev/null' EXIT
fi
"$@"
status=$?
exit "$status"
