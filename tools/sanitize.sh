#!/usr/bin/env bash
# The whole tree with AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize/: the
# test suite (the window tests under Xvfb where it is installed), then the bot in every
# environment. Any report fails the run. Leaks inside the system's GL driver are suppressed
# (tools/lsan.supp), nothing else. Usage: tools/sanitize.sh [LEVELS_PER_ENVIRONMENT]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
levels="${1:-3}"
build="${TINTOSS_SANITIZE_BUILD_DIR:-$here/build-sanitize}"
jobs="${SANITIZE_JOBS:-5}"
"$here/tools/deps.sh"
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g"
if [ ! -f "$build/CMakeCache.txt" ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" "${launcher[@]}" >/dev/null
fi
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$here/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

echo "== test suite"
x=()
command -v xvfb-run >/dev/null && x=(xvfb-run -a -s "-screen 0 1280x1024x24")
(cd "$build" && "${x[@]}" ctest -j "$jobs" --output-on-failure --timeout 900)

echo "== the bot, $levels level(s) in every environment"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
for env in Factory Shipyard Train FantasyMode Beach TimerMode RandomMode DangerMode DailyReward Tutorial; do
  echo "-- $env"
  "$build/app/tintoss" --headless --autoplay "$levels" --env "$env" --data-dir "$data/$env" | tail -n 1
done
echo "sanitize: clean"
