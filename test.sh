#!/usr/bin/env bash
# Sets up, builds everything and runs the whole test suite.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/build.sh"
build="${TINTOSS_BUILD_DIR:-$here/build}"
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
