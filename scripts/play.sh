#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game headless (offline by default).
# Extra arguments go to the game: see `swervix --help`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$("$root/scripts/build.sh")
exec "$build_dir/src/swervix" "$@"
