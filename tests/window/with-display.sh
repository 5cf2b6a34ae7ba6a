#!/usr/bin/env bash
# Runs a command on a virtual display (Xvfb) when one can be made, else on the display there is, if
# any: the window tests skip without one.
set -uo pipefail
if command -v xvfb-run >/dev/null 2>&1 && xvfb-run -a true >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
fi
echo "no virtual display could be made: the window tests use the display there is, or skip" >&2
exec "$@"
