#!/usr/bin/env bash
# g++ 12 miscompiles a co_await statement that also holds a capturing lambda or a ?: / && / || :
# name the lambda or the condition in a variable first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
hits=$(grep -rnE 'co_await[^;]*(\]\(|\]\{|\?|&&|\|\|)' "$root/src" "$root/tests" --include='*.cpp' --include='*.h' || true)
if [ -n "$hits" ]; then
  echo "co_await statements that g++ 12 may miscompile:"
  echo "$hits"
  exit 1
fi
