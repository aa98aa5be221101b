#!/usr/bin/env bash
# Runs every benchmark briefly and prints one table of the headline figures, each against its
# floor or target where it has one (ratio >= 1: met, for speeds and costs alike). Builds first unless
# TINTOSS_BENCH_NO_BUILD=1; TINTOSS_BUILD_DIR picks another build.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${TINTOSS_BUILD_DIR:-$here/build}"
[ "${TINTOSS_BENCH_NO_BUILD:-0}" = 1 ] || "$here/tools/build.sh" >/dev/null
out="$(mktemp -d /tmp/tintoss-bench.XXXXXX)"
trap 'rm -rf "$out"' EXIT

for program in "$build"/bench/bench_*; do
  [ -x "$program" ] || continue
  name="$(basename "$program")"
  run=("$program" --benchmark_min_time=0.05 --benchmark_format=json "--benchmark_out=$out/$name.json")
  # The window's benchmarks need a display; a virtual one does where there is none.
  if [ "$name" = bench_render_bench ] && [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    run=(xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}")
  fi
  echo "running $name" >&2
  "${run[@]}" >/dev/null 2>"$out/$name.err" || echo "  $name failed (see its output: rerun it by hand)" >&2
done

python3 - "$out" <<'EOF'
import glob, json, os, sys

# (benchmark name, or its start up to a "/", counter, label, target, higher is better)
HEADLINES = [
    ("BM_IdleMenuSimulationSpeed", "sim_s_per_wall_s", "idle menu, sim s / wall s", 10000, True),
    ("BM_IdleLevelSimulationSpeed", "sim_s_per_wall_s", "idle level {arg}, sim s / wall s", 3000, True),
    ("BM_BotTenFactoryLevels", "sim_s_per_wall_s", "bot, 10 factory levels, sim s / wall s", 1000, True),
    ("BM_BotTenFactoryLevels", "awake_bodies", "bot, awake bodies per physics step", None, False),
    ("BM_PlayedLevelSimulationSpeed", "sim_s_per_wall_s", "bot, level {arg}, sim s / wall s", 500, True),
    ("BM_AllocationsPerFrame", "menu", "allocations per frame, menu", 0, False),
    ("BM_AllocationsPerFrame", "idle_level", "allocations per frame, idle level", 0, False),
    ("BM_AllocationsPerFrame", "level_in_play", "allocations per frame, level in play", None, False),
    ("BM_BuildLevelFromTemplate", "real_time", "build a level from its template, us", 2000, False),
    ("BM_PhysicsStepVsBareBullet", "ratio", "physics step / bare Bullet, {arg} cans", 1.05, False),
    ("BM_PhysicsStepVsBareBullet", "ours_us_per_body", "physics step, us per body, {arg} cans", None, False),
    ("BM_BoxCylinderContacts", "ratio", "box-can contacts / Bullet's own search, 400 cans", None, False),
    ("BM_HeadlessLevelSpeed", "simulated_s_per_wall_s", "physics-only level, sim s / wall s", None, True),
    ("BM_BuildDrawList500", "vs_plain_copy", "UI draw list / plain copy, 500 widgets", None, False),
    ("BM_LayoutPass500", "real_time", "UI layout pass, 500 widgets, us", None, False),
    ("BM_MixFullVoices", "x_realtime", "audio mix, x real time", None, True),
    ("BM_LevelFrame/shadows:1/moving:0", "fps", "windowed level frame, at rest, fps", None, True),
    ("BM_LevelFrame/shadows:1/moving:1", "fps", "windowed level frame, moving, fps", None, True),
    ("BM_LevelFrame/shadows:0/moving:1", "fps", "same without shadows, moving, fps", None, True),
    ("BM_ShadowPassCost/moving:0", "x_no_shadow", "shadow pass cost, at rest, x of no-shadow frame", 1.33, False),
    ("BM_ShadowPassCost/moving:1", "x_no_shadow", "shadow pass cost, moving, x of no-shadow frame", 1.33, False),
    ("BM_StartupHeadlessToMenu", "to_menu_ms", "start-up headless to the menu, ms", 20, False),
    ("BM_FirstStartToMenu", "to_menu_ms", "first start (every file checked) to the menu, ms", None, False),
    ("BM_WindowedFirstFrame", "first_frame_ms", "windowed first frame after exec, ms", 400, False),
    ("BM_LoadScreensAndSceneSettings", "real_time", "start-up check of the screens, us", None, False),
    ("BM_LoadLevelLibrary", "real_time", "start-up check of the level lists, us", None, False),
]

results = []
for path in sorted(glob.glob(os.path.join(sys.argv[1], "*.json"))):
    try:
        with open(path) as f:
            results += json.load(f).get("benchmarks", [])
    except (OSError, ValueError) as error:
        print(f"unreadable {os.path.basename(path)}: {error}", file=sys.stderr)

def to_us(b, value):
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}.get(b.get("time_unit", "ns"), 1.0)
    return value * scale

print(f"{'figure':<50} {'value':>12} {'target':>10} {'ratio':>8}")
for prefix, counter, label, target, higher in HEADLINES:
    for b in results:
        name = b.get("name", "")
        if not (name == prefix or name.startswith(prefix + "/")) or counter not in b or b.get("run_type") == "aggregate":
            continue
        value = b[counter]
        if counter == "real_time":
            value = to_us(b, value)
        arg = name.split("/")[1].split(":")[-1] if "/" in name else ""
        arg = "" if arg.startswith(("iterations", "manual", "min_time", "real_time")) else arg
        ratio = ""
        if target:
            ratio = f"{(value / target if higher else target / value) if value else 0:.2f}"
        elif target == 0:
            ratio = "met" if value == 0 else "not met"
        shown_target = "" if target is None else (">= " if higher else "<= ") + f"{target:g}"
        print(f"{label.format(arg=arg):<50} {value:>12.4g} {shown_target:>10} {ratio:>8}")
EOF
