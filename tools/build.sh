#!/usr/bin/env bash
# Configures once and builds incrementally into build/.
# TINTOSS_PER_FILE=1 compiles file by file (less to rebuild after a one-file edit); by default
# each target is compiled in batches of sources, which halves the CPU time of a clean build.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/tools/deps.sh"
build="${TINTOSS_BUILD_DIR:-$here/build}"
unity=ON
[ "${TINTOSS_PER_FILE:-0}" = 1 ] && unity=OFF
if [ ! -f "$build/CMakeCache.txt" ]; then
  options=(-DCMAKE_BUILD_TYPE=Release -DTINTOSS_UNITY="$unity")
  # Ninja schedules the build better than make; a compiler cache, where the machine has one,
  # makes rebuilds of other checkouts cheap.
  command -v ninja >/dev/null && options+=(-G Ninja)
  command -v ccache >/dev/null && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S "$here" -B "$build" "${options[@]}" >/dev/null
elif ! grep -q "^TINTOSS_UNITY:BOOL=$unity\$" "$build/CMakeCache.txt"; then
  cmake "$build" -DTINTOSS_UNITY="$unity" >/dev/null
fi
jobs="$(nproc)"
cmake --build "$build" -j "$jobs" "$@"
