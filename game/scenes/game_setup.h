#pragma once
#include <filesystem>
#include <future>
#include <memory>
#include <optional>

#include "engine/runtime/command_line.h"
#include "game/content/content_verdict.h"

struct SceneSettings;

namespace engine {
class Engine;
}

// The checks of every content file (screens, level lists, match files, scenery, ball skins),
// started on other threads before the engine exists, so they run while it starts.
class ContentChecks {
public:
    static ContentChecks Start();
    // The same, remembering a good verdict in the data folder: a later start with the same
    // program and the same bytes in every file takes the checked screens from there, and the
    // other files are decoded when first needed (from the bytes read now), without the checks.
    // Without such a verdict the checks run when finish() is called.
    static ContentChecks Start(const std::filesystem::path& dataDir);
    // Waits for them; throws the first fault (a message naming the file, the place and the fault).
    std::shared_ptr<const SceneSettings> finish();
    // The checks were skipped: the data folder's verdict matched.
    bool recalled() const { return fromVerdict_; }

private:
    std::future<std::shared_ptr<const SceneSettings>> screens_;
    std::future<void> catalogue_;
    std::future<void> levels_;
    std::future<void> rest_;
    std::future<std::shared_ptr<const SceneSettings>> recalled_;  // null: no verdict for this content
    std::unique_ptr<ContentChecks> fullChecks_;                   // started at once: no verdict at all
    std::filesystem::path verdictFile_;
    game::content::VerdictKey key_;
    bool fromVerdict_ = false;
};

// Registers the game's scenes, static state and driver commands with the engine.
void RegisterGame(engine::Engine& engine, const engine::CommandLine& options);
void RegisterGame(engine::Engine& engine, const engine::CommandLine& options, ContentChecks checks);
// Starts the first scene.
void StartGame(engine::Engine& engine);
// A headless run without the driver or the bot: a short demo that prints what happens.
int RunHeadless(engine::Engine& engine, const engine::CommandLine& options);
