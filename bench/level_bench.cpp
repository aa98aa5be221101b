// A level of the game from both ends: building it from its template (target <= 2 ms), and
// playing it headless with the bot (target >= 500 simulated seconds per wall second), against
// the same level standing idle in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "bot/level_bot.h"
#include "engine/object/world.h"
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

}  // namespace

BENCHMARK_MAIN();
