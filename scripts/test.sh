#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite (ends with CTest's summary line).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$("$root/scripts/build.sh")
cd "$build_dir"
ctest --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 900
