#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game (offline by default): in a window when a
# display is present (DISPLAY or WAYLAND_DISPLAY set), else headless; --headless forces headless.
# Extra arguments go to the game: see `swervix --help`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$("$root/scripts/build.sh")
args=("$@")
choose=true
for arg in "$@"; do
  case "$arg" in --window | --headless) choose=false ;; esac
done
if $choose && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  args=(--window "${args[@]}")
fi
exec "$build_dir/src/swervix" "${args[@]}"
