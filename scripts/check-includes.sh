#!/usr/bin/env bash
# Bullet stays inside the engine: no file outside src/engine/ includes one of its headers.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
pattern='#[[:space:]]*include[[:space:]]*[<"](bt[A-Z][A-Za-z0-9_]*\.h|Bullet[A-Za-z0-9]*/|LinearMath/|bullet/)'
hits=$(grep -rnE "$pattern" "$root/src" "$root/tests" "$root/bench" "$root/tools" --include='*.cpp' --include='*.h' \
  | grep -v "^$root/src/engine/" || true)
if [ -n "$hits" ]; then
  echo "Bullet headers included outside src/engine/:"
  echo "$hits"
  exit 1
fi
# No engine header names a Bullet type either.
hits=$(grep -rnE '\bbt[A-Z][A-Za-z0-9]+\b' "$root/src/engine" --include='*.h' || true)
if [ -n "$hits" ]; then
  echo "Bullet types in engine headers:"
  echo "$hits"
  exit 1
fi
