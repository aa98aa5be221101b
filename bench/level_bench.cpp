// A level of the game from both ends: building it from its template (target <= 2 ms), and
// playing it headless with the bot, against the same level standing idle in the same run; the
// idle menu beside them, and the heap allocations of a steady frame of each.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "bot/level_bot.h"
#include "engine/object/world.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/command_line.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
#include "game/content/level_library.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/scene_names.h"
#include "game/core/ui_manager.h"
#include "game/play/game_manager.h"
#include "game/play/level/level_object_builder.h"
#include "game/play/level_builder.h"
#include "game/scenes/game_setup.h"

namespace {
// Counts every allocation of the program: steady frames of the menu and an idle level make none.
std::atomic<long long> g_allocations{0};
}  // namespace

// Kept out of line: inlined, malloc and free look mismatched with new and delete to the compiler.
[[gnu::noinline]] void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// The main menu, as the game opens it once the tutorial is done.
struct MenuScene {
    MenuScene() {
        RegisterGame(engine, engine::CommandLine{});
        engine.prefs().SetString(MyConstants::kTutorialDoneKey, MyConstants::kYes);
        engine.scenes().LoadSceneNow(scenes::kMainIndex);
        engine.StepSeconds(1.3);
    }
    engine::Engine engine;
};

// The level scene of a factory level, as the level list opens it.
struct LevelScene {
    explicit LevelScene(int levelNumber) {
        RegisterGame(engine, engine::CommandLine{});
        engine.prefs().SetString(MyConstants::kTutorialDoneKey, MyConstants::kYes);
        engine.scenes().LoadSceneNow(scenes::kMainIndex);
        load(levelNumber);
    }
    void load(int levelNumber) {
        MyConstants::environmentActive = MyConstants::kFactory;
        MyConstants::currentLevelManagerStr = MyConstants::ProgressKeyOf(MyConstants::kFactory);
        GameManager::currentLevelNumber = levelNumber;
        for (const char* panel : {panels::kMainMenu, panels::kLevelFail, panels::kLevelComplete}) UI_Manager::Hide(panel);
        engine.scenes().LoadSceneNow(scenes::kGameplayIndex);
        engine.StepSeconds(1.3);
    }
    engine::Engine engine;
};

const std::vector<game::content::LevelTemplate>& factoryLevels() {
    return LevelBuilder::Library().listForEnvironment(MyConstants::kFactory)->levels;
}

void BM_BuildLevelFromTemplate(benchmark::State& state) {
    LevelScene scene(0);
    const auto& levels = factoryLevels();
    game::play::LevelPieces pieces;
    std::size_t i = 0;
    for (auto _ : state) {
        engine::GameObject* level = game::play::BuildLevelObject(scene.engine.world(), levels[i], pieces);
        benchmark::DoNotOptimize(level);
        state.PauseTiming();
        scene.engine.world().DestroyImmediate(level);
        i = (i + 1) % levels.size();
        state.ResumeTiming();
    }
    state.counters["target_ms"] = 2.0;
}
BENCHMARK(BM_BuildLevelFromTemplate)->Unit(benchmark::kMicrosecond);

// A change into the level scene and its first frame, as the level list makes it.
void BM_LoadLevelScene(benchmark::State& state) {
    LevelScene scene(1);
    for (auto _ : state) {
        scene.engine.scenes().LoadSceneNow(scenes::kGameplayIndex);
        scene.engine.StepFrames(1);
    }
}
BENCHMARK(BM_LoadLevelScene)->Unit(benchmark::kMillisecond);

// Simulated seconds per wall second of what `run` plays; `prepare` is not timed.
template <class Prepare, class Run>
void measureSpeed(benchmark::State& state, engine::Engine& engine, Prepare&& prepare, Run&& run) {
    double simulated = 0.0, wall = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        const double before = engine.clock().time();
        state.ResumeTiming();
        const auto started = std::chrono::steady_clock::now();
        run();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        simulated += engine.clock().time() - before;
    }
    state.counters["sim_s_per_wall_s"] = wall > 0.0 ? simulated / wall : 0.0;
}

// Heap allocations per frame while `run` plays, after a first run has warmed every cache.
template <class Run>
double allocationsPerFrame(engine::Engine& engine, Run&& run, bool warm = true) {
    if (warm) run();
    const long long before = g_allocations.load();
    const double started = engine.clock().time();
    run();
    const double frames = (engine.clock().time() - started) / engine.simulatedFrameSeconds();
    return frames > 0.0 ? static_cast<double>(g_allocations.load() - before) / frames : 0.0;
}

void BM_PlayedLevelSimulationSpeed(benchmark::State& state) {
    const int levelNumber = static_cast<int>(state.range(0));
    LevelScene scene(levelNumber);
    measureSpeed(
        state, scene.engine, [&] { scene.load(levelNumber); },
        [&] {
            bot::LevelBot bot(scene.engine);
            bot.playLevel(60.0);
        });
    state.counters["target"] = 500.0;
}
// A plain pyramid, a moving stand, and a level of parachutes.
BENCHMARK(BM_PlayedLevelSimulationSpeed)->Arg(1)->Arg(15)->Arg(21)->Unit(benchmark::kMillisecond)->Iterations(5);

// The baseline: the same level standing idle for as long as a played one runs.
void BM_IdleLevelSimulationSpeed(benchmark::State& state) {
    LevelScene scene(static_cast<int>(state.range(0)));
    measureSpeed(state, scene.engine, [] {}, [&] { scene.engine.StepSeconds(10.0); });
}
BENCHMARK(BM_IdleLevelSimulationSpeed)->Arg(1)->Arg(15)->Arg(21)->Unit(benchmark::kMillisecond)->Iterations(5);

// Stands that carry resting cans: two sliders, and a turntable.
BENCHMARK(BM_IdleLevelSimulationSpeed)->Arg(22)->Arg(17)->Unit(benchmark::kMillisecond)->Iterations(5);

// Every factory level standing idle: the slowest one is what the floor holds.
void BM_IdleSlowestFactoryLevel(benchmark::State& state) {
    LevelScene scene(0);
    const int count = static_cast<int>(factoryLevels().size());
    double slowest = 0.0;
    int slowestLevel = -1;
    for (auto _ : state) {
        for (int level = 0; level < count; ++level) {
            state.PauseTiming();
            scene.load(level);
            const double before = scene.engine.clock().time();
            state.ResumeTiming();
            const auto started = std::chrono::steady_clock::now();
            scene.engine.StepSeconds(10.0);
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            const double speed = wall > 0.0 ? (scene.engine.clock().time() - before) / wall : 0.0;
            // Every level's figure, for a closer look.
            if (std::getenv("TINTOSS_BENCH_EACH_LEVEL")) std::fprintf(stderr, "idle level %d: %.0f\n", level, speed);
            if (slowestLevel < 0 || speed < slowest) {
                slowest = speed;
                slowestLevel = level;
            }
        }
    }
    state.counters["sim_s_per_wall_s"] = slowest;
    state.counters["level"] = slowestLevel;
    state.counters["target"] = 3000.0;
}
BENCHMARK(BM_IdleSlowestFactoryLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_IdleMenuSimulationSpeed(benchmark::State& state) {
    MenuScene scene;
    measureSpeed(state, scene.engine, [] {}, [&] { scene.engine.StepSeconds(10.0); });
    state.counters["target"] = 10000.0;
}
BENCHMARK(BM_IdleMenuSimulationSpeed)->Unit(benchmark::kMillisecond)->Iterations(5);

// The bot over the first ten factory levels, one after the other.
void BM_BotTenFactoryLevels(benchmark::State& state) {
    LevelScene scene(1);
    int next = 1;
    const engine::PhysicsWorld& physics = *engine::PhysicsWorld::of(scene.engine);
    const long long stepsBefore = physics.stepCount(), awakeBefore = physics.awakeBodySteps();
    measureSpeed(
        state, scene.engine, [&] { scene.load(next); },
        [&] {
            bot::LevelBot bot(scene.engine);
            bot.playLevel(60.0);
            next = next % 10 + 1;
        });
    state.counters["target"] = 1000.0;
    // What the simulation is asked to do: the awake bodies of an average step (loading included).
    const long long steps = physics.stepCount() - stepsBefore;
    state.counters["awake_bodies"] = steps > 0 ? static_cast<double>(physics.awakeBodySteps() - awakeBefore) / steps : 0.0;
}
BENCHMARK(BM_BotTenFactoryLevels)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_AllocationsPerFrame(benchmark::State& state) {
    double menu = 0.0, idle = 0.0, play = 0.0;
    for (auto _ : state) {
        MenuScene menuScene;
        menu = allocationsPerFrame(menuScene.engine, [&] { menuScene.engine.StepSeconds(5.0); });
        LevelScene level(1);
        idle = allocationsPerFrame(level.engine, [&] { level.engine.StepSeconds(5.0); });
        // Loading the level is not counted, only the play.
        const auto playOnce = [&] {
            bot::LevelBot bot(level.engine);
            bot.playLevel(60.0);
        };
        playOnce();
        level.load(1);
        play = allocationsPerFrame(level.engine, playOnce, /*warm=*/false);
    }
    state.counters["menu"] = menu;
    state.counters["idle_level"] = idle;
    state.counters["level_in_play"] = play;
}
BENCHMARK(BM_AllocationsPerFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
