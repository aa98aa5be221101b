#!/usr/bin/env bash
# Runs one fuzz target for a while: tools/fuzz.sh TARGET SECONDS [libFuzzer flags...]
# Targets: driver_line level_file content_file device_profile ads_profile pref_values
# store_profile remote_config service_profile command_line (the folders of fuzz/corpus).
# Builds with clang, libFuzzer, AddressSanitizer and UBSan into build-fuzz/. New inputs go to
# build-fuzz/found/TARGET; the seeds in fuzz/corpus/TARGET are read, never written. A crash
# leaves its input in build-fuzz/crashes/: copy it into fuzz/corpus/TARGET once fixed.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -lt 2 ]; then
  echo "usage: tools/fuzz.sh TARGET SECONDS [libFuzzer flags...]" >&2
  exit 2
fi
target="$1"; seconds="$2"; shift 2
if [ ! -d "$here/fuzz/corpus/$target" ]; then
  echo "fuzz.sh: no target $target (one of: $(ls "$here/fuzz/corpus" | tr '\n' ' '))" >&2
  exit 2
fi
cc="${FUZZ_CC:-$(command -v clang-14 || command -v clang)}"
cxx="${FUZZ_CXX:-$(command -v clang++-14 || command -v clang++)}"
build="${TINTOSS_FUZZ_BUILD_DIR:-$here/build-fuzz}"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g"
if [ ! -f "$build/CMakeCache.txt" ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTINTOSS_FUZZ=ON \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" "${launcher[@]}" >/dev/null
fi
cmake --build "$build" -j "${FUZZ_JOBS:-5}" --target "fuzz_$target"
found="$build/found/$target"
crashes="$build/crashes/$target"
mkdir -p "$found" "$crashes"
cd "$build"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
exec "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=3072 \
  -max_len=65536 -artifact_prefix="$crashes/" -print_final_stats=1 "$@" "$found" "$here/fuzz/corpus/$target"
