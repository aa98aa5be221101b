#!/usr/bin/env bash
# The whole tree with AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize/: the
# test suite, the window tests (under Xvfb where it is installed), then the bot in every
# environment. Any report fails the run. Only leaks the system's GL driver and libdbus keep for
# the life of the process are suppressed, by library name (tools/lsan.supp).
# Usage: tools/sanitize.sh [LEVELS_PER_ENVIRONMENT]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
levels="${1:-3}"
build="${TINTOSS_SANITIZE_BUILD_DIR:-$here/build-sanitize}"
jobs="${SANITIZE_JOBS:-5}"
"$here/tools/deps.sh"
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g"
if [ ! -f "$build/CMakeCache.txt" ]; then
  # File by file: a report is chased with edits and rebuilds, and a batch that puts two files'
  # private names side by side cannot break this build.
  options=(-DTINTOSS_UNITY=OFF)
  command -v ninja >/dev/null && options+=(-G Ninja)
  command -v ccache >/dev/null && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" "${options[@]}" >/dev/null
fi
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$here/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

x=()
command -v xvfb-run >/dev/null && x=(xvfb-run -a -s "-screen 0 1280x1024x24")
# The tests that open a window or a GL context: the suites of the tintoss_render_tests binary.
window_tests="$(cd "$build" && ctest --show-only=json-v1 | python3 -c '
import json, re, sys
tests = json.load(sys.stdin)["tests"]
def windowed(t): return t.get("command", [""])[0].endswith("tintoss_render_tests")
def suite(t): return t["name"].split(".")[0]
window = {suite(t) for t in tests if windowed(t)}
shared = window & {suite(t) for t in tests if not windowed(t)}
if shared: sys.exit("suites in both test binaries: " + " ".join(sorted(shared)))
if window: print("^(" + "|".join(sorted(re.escape(s) for s in window)) + ")\\.")
')"

echo "== test suite"
if [ -n "$window_tests" ]; then
  (cd "$build" && ctest -j "$jobs" --output-on-failure --timeout 900 -E "$window_tests")
else
  (cd "$build" && ctest -j "$jobs" --output-on-failure --timeout 900)
fi

if [ -n "$window_tests" ]; then
  echo "== window tests"
  # Mesa's driver and libdbus come and go with SDL's video set-up and keep no frame pointers:
  # once unloaded, the leaks they keep for the life of the process show only <unknown module>.
  # A dlclose that unloads nothing keeps them mapped to the end, so the report names their
  # libraries and the suppressions match by library name with the quick unwinder; a leak our
  # own code allocates names none of them. (The full unwinder made these tests crawl.)
  keep="$build/keep_libraries.so"
  printf 'int dlclose(void* handle) { (void)handle; return 0; }\n' |
    "${CC:-cc}" -shared -fPIC -x c -o "$keep" -
  (cd "$build" && LD_PRELOAD="$keep" ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0" \
    "${x[@]}" ctest -j "$jobs" --output-on-failure --timeout 900 -R "$window_tests")
fi

echo "== the bot, $levels level(s) in every environment"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
for env in Factory Shipyard Train FantasyMode Beach TimerMode RandomMode DangerMode DailyReward Tutorial; do
  echo "-- $env"
  "$build/app/tintoss" --headless --autoplay "$levels" --env "$env" --data-dir "$data/$env" | tail -n 1
done
echo "sanitize: clean"
