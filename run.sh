#!/usr/bin/env bash
# Sets up, builds and starts the game: a window with a display, a headless bot run without.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/build.sh" --target tintoss
bin="${TINTOSS_BUILD_DIR:-$here/build}/app/tintoss"
if [ $# -gt 0 ]; then exec "$bin" "$@"; fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin"
fi
echo "no display found: running headless" >&2
exec "$bin" --headless --autoplay 3
