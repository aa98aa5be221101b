#!/usr/bin/env bash
# Configures once and builds incrementally into build/.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/tools/deps.sh"
build="${TINTOSS_BUILD_DIR:-$here/build}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
jobs="$(nproc)"
cmake --build "$build" -j "$jobs" "$@"
