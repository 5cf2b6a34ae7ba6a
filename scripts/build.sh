#!/usr/bin/env bash
# Configures and builds into BUILD_DIR (default build/, or build-asan/ with sanitizers when CI=true).
# Progress goes to stderr; the build folder is printed on stdout.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" >&2

sanitize=OFF
default_dir="$root/build"
if [ "${CI:-}" = "true" ] || [ "${SWERVIX_SANITIZE:-}" = "ON" ]; then
  sanitize=ON
  default_dir="$root/build-asan"
fi
build_dir=${BUILD_DIR:-$default_dir}
jobs=${JOBS:-$(nproc)}

cmake -S "$root" -B "$build_dir" -G Ninja -DSWERVIX_SANITIZE=$sanitize "$@" >&2
cmake --build "$build_dir" -j "$jobs" >&2
echo "$build_dir"
