#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/world.h"
#include "engine/runtime/engine_module.h"
#include "engine/time/clock.h"
#include "engine/time/scheduler.h"

namespace engine {

class SceneManager;
class Prefs;
class Random;
class Platform;
class AudioOutput;
class ClipBank;

struct EngineOptions {
    bool headless = true;
    std::uint64_t seed = 1;
    // Empty: preferences live in memory only (tests).
    std::string dataDir;
    int headlessFps = 60;
    int screenWidth = 1080;
    int screenHeight = 1920;
    // Opens the sound device of a windowed engine (the window module has it); without one, or
    // headless, sound goes to the silent recorder.
    std::function<std::shared_ptr<AudioOutput>(const ClipBank&)> audioDevice;
};

// The running game: clock, scheduler, world, scenes, preferences, platform and modules.
// One engine is current at a time; the static-style verbs of the game reach it through current().
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* current();
    static Engine& get();

    const EngineOptions& options() const { return options_; }
    bool headless() const { return options_.headless; }
    Clock& clock() { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    World& world() { return *world_; }
    SceneManager& scenes() { return *scenes_; }
    Prefs& prefs() { return *prefs_; }
    // Takes a store opened while the engine started, before anything has used the one it made.
    void adoptPrefs(std::unique_ptr<Prefs> prefs);
    Random& random() { return *random_; }
    Platform& platform() { return *platform_; }

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void setScreenSize(int w, int h);

    void addModule(std::unique_ptr<EngineModule> module);
    // Asked for thousands of times while a screen is built (every rect transform marks the
    // layout): each thread remembers its last answer per type until the set of modules changes.
    template <class T>
    T* module() const {
        thread_local struct {
            std::uint64_t stamp = 0;
            T* found = nullptr;
        } last;
        if (last.stamp == modulesStamp_) return last.found;
        T* found = nullptr;
        for (const auto& m : modules_)
            if ((found = dynamic_cast<T*>(m.get()))) break;
        last = {modulesStamp_, found};
        return found;
    }

    // One frame that took realSeconds of wall time.
    void Frame(double realSeconds);
    // Simulated frames at the headless rate; nothing sleeps.
    void StepFrames(int frames);
    void StepSeconds(double seconds);
    double simulatedFrameSeconds() const { return 1.0 / options_.headlessFps; }

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    int targetFrameRate = -1;
    // Chosen by the game (low-memory devices draw fewer pixels); the renderer reads it each frame.
    struct RenderQuality {
        float renderScale = 1.0f;  // share of the window's pixels drawn in 3D, upscaled
        bool supportsHDR = true;
    } renderQuality;

private:
    EngineOptions options_;
    Clock clock_;
    Scheduler scheduler_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<World> world_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    // Unique among all engines of the process, renewed whenever modules_ changes.
    std::uint64_t modulesStamp_;
    Engine* previous_ = nullptr;
    int screenWidth_;
    int screenHeight_;
    bool quitRequested_ = false;
};

}  // namespace engine
