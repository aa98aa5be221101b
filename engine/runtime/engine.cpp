/*
 * Builds the engine's parts, runs them through a frame in a fixed order and takes them down again.
 * Frame is the single path through which time advances: the window loop's real seconds or
 * StepFrames' simulated ones enter the clock, then the world, modules, scheduler, scenes and
 * preferences take their turns.
 */
#include "engine/runtime/engine.h"

#include <atomic>

#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/random.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/modules.h"
#include "engine/scene/scene_manager.h"

namespace engine {
namespace {
// The engine the static-style verbs of the game talk to; set while an engine exists.
Engine* g_current = nullptr;
// Stamps of module sets, never given twice (an engine may be made where another was).
std::atomic<std::uint64_t> g_nextModulesStamp{1};

// Counting starts at 1 because 0 is the stamp of a thread's still empty cache in module().
std::uint64_t newModulesStamp() { return g_nextModulesStamp.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

Engine* Engine::current() { return g_current; }

Engine& Engine::get() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      prefs_(std::make_unique<Prefs>()),
      random_(std::make_unique<Random>(options_.seed)),
      platform_(std::make_unique<Platform>(options_.headless)),
      modulesStamp_(newModulesStamp()),
      screenWidth_(options_.screenWidth),
      screenHeight_(options_.screenHeight) {
    // Made current before the world, scenes and modules exist, so code run while they are built
    // can already use current().
    previous_ = g_current;
    g_current = this;
    scheduler_.setClock(&clock_);
    world_ = std::make_unique<World>(*this);
    scenes_ = std::make_unique<SceneManager>(*this);
    installDefaultModules(*this);
}

Engine::~Engine() {
    // Objects first: their components still talk to the modules while they go.
    world_.reset();
    // Renewed on both sides of the clear: first to drop remembered pointers to modules about to
    // die, then to drop answers cached while they were going.
    modulesStamp_ = newModulesStamp();
    modules_.clear();
    modulesStamp_ = newModulesStamp();
    prefs_->Save();
    if (g_current == this) g_current = previous_;
}

void Engine::adoptPrefs(std::unique_ptr<Prefs> prefs) {
    // Null keeps the present store. Otherwise the old one is destroyed, and references from
    // prefs() dangle.
    if (prefs) prefs_ = std::move(prefs);
}

void Engine::setScreenSize(int w, int h) {
    screenWidth_ = w > 0 ? w : 1;
    screenHeight_ = h > 0 ? h : 1;
}

void Engine::addModule(std::unique_ptr<EngineModule> module) {
    modules_.push_back(std::move(module));
    modulesStamp_ = newModulesStamp();
}

void Engine::Frame(double realSeconds) {
    clock_.beginFrame(realSeconds);
    for (auto& m : modules_) m->beginFrame();
    world_->RunPendingStarts();
    // Runs zero or more times, as often as the clock still has a fixed step to give.
    while (clock_.takeFixedStep()) {
        clock_.setInFixedStep(true);
        world_->RunFixedUpdate();
        for (auto& m : modules_) m->fixedStep(clock_.fixedDeltaTime());
        clock_.setInFixedStep(false);
    }
    world_->RunUpdate();
    for (auto& m : modules_) m->afterUpdate();
    scheduler_.tick(clock_);
    world_->RunLateUpdate();
    for (auto& m : modules_) m->lateFrame();
    world_->ProcessDestroys();
    scenes_->EndOfFrame(clock_.unscaledDeltaTime());
    prefs_->CommitFrame();
    for (auto& m : modules_) m->endFrame();
}

void Engine::StepFrames(int frames) {
    for (int i = 0; i < frames && !quitRequested_; ++i) Frame(simulatedFrameSeconds());
}

void Engine::StepSeconds(double seconds) {
    // Rounds to the nearest frame, at least one: at 60 fps, 0.33 s gives 20.3, so 20 frames.
    const int frames = static_cast<int>(seconds * options_.headlessFps + 0.5);
    StepFrames(frames < 1 ? 1 : frames);
}

}  // namespace engine
