#include "game/scenes/game_setup.h"

#include <future>
#include <iostream>
#include <memory>
#include <system_error>

#include "engine/automation/driver.h"
#include "engine/log/log.h"
#include "engine/platform/assets_dir.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/ads_setup.h"
#include "game/core/my_constants.h"
#include "game/core/run_state.h"
#include "game/core/scene_names.h"
#include "game/core/sound_manager.h"
#include "game/core/ui_manager.h"
#include "game/content/content_files.h"
#include "game/content/content_verdict.h"
#include "game/economy/store_setup.h"
#include "game/match/match_content.h"
#include "game/play/game_manager.h"
#include "game/play/ball_skins.h"
#include "game/play/level_builder.h"
#include "game/play/scenery/scenery_catalogue.h"
#include "game/scenes/level_play.h"
#include "game/scenes/scene_builders.h"
#include "game/scenes/scene_settings.h"
#include "game/scenes/screen_types.h"

namespace {

// On another thread, or (none to spare) on the one that waits for the result.
constexpr auto kContentCheckLaunch = std::launch::async | std::launch::deferred;

using Builder = void (*)(engine::Engine&, const SceneSettings&);

// Every registry entry in order, open or not.
engine::Json describePanels() {
    engine::Json list = engine::Json::array();
    if (UI_Manager* registry = UI_Manager::instance.get()) {
        for (const PopupInfo& info : registry->popupInfos) {
            const bool open = info.popupGameObject && info.popupGameObject->activeInHierarchy();
            list.push_back({{"name", info.popupId}, {"open", open}});
        }
    }
    return list;
}

void addDriverCommands(engine::Engine& engine) {
    auto* driver = engine.module<engine::AutomationDriver>();
    if (!driver || driver->hasCommand("panels")) return;
    driver->addCommand("panels", "every registered panel in order, with whether it is open",
                       [](const engine::Json&) { return engine::Json{{"panels", describePanels()}}; });
}

std::shared_ptr<const SceneSettings> settingsWithScreens(game::content::CheckedScreens screens) {
    auto settings = std::make_shared<SceneSettings>(SceneSettings::LoadFile(SceneSettings::DefaultPath()));
    settings->screens = std::make_shared<const game::content::ScreenLibrary>(game::content::ScreenLibrary::FromChecked(
        std::move(screens), game::content::ScreenLibrary::DefaultDirectory().string()));
    return settings;
}

}  // namespace

ContentChecks ContentChecks::Start(const std::filesystem::path& dataDir) {
    namespace content = game::content;
    ContentChecks checks;
    checks.verdictFile_ = content::VerdictPath(dataDir);
    const std::uint64_t program = content::ProgramFingerprint();
    std::error_code ec;
    if (!std::filesystem::exists(checks.verdictFile_, ec)) {
        // A first start: nothing to recall, so the checks start at once, on the bytes read now.
        content::ContentSet set = content::ReadContentSet(engine::AssetsDir());
        checks.key_ = {program, set.fingerprint};
        content::KeepContentForLaterReads(std::move(set));
        checks.fullChecks_ = std::make_unique<ContentChecks>(Start());
        return checks;
    }
    std::promise<content::VerdictKey> fingerprinted;
    // The last verdict is read and decoded while the content it may be about is fingerprinted.
    checks.recalled_ = std::async(kContentCheckLaunch, [file = checks.verdictFile_, program,
                                                        key = fingerprinted.get_future()]() mutable
                                  -> std::shared_ptr<const SceneSettings> {
        // The screen builders need the component table either way.
        ScreenComponentTypes();
        std::optional<content::RecalledVerdict> verdict = content::RecallVerdictOf(file, program);
        const content::VerdictKey content = key.get();
        if (!verdict || !content.usable() || verdict->content != content.content) return nullptr;
        std::shared_ptr<const SceneSettings> settings = settingsWithScreens(std::move(verdict->screens));
        // The menu shows them as it starts.
        game::play::BallSkins::Default();
        return settings;
    });
    content::ContentSet set = content::ReadContentSet(engine::AssetsDir());
    checks.key_ = {program, set.fingerprint};
    // Every reader of these files from now on decodes the bytes the verdict is about.
    content::KeepContentForLaterReads(std::move(set));
    fingerprinted.set_value(checks.key_);
    return checks;
}

ContentChecks ContentChecks::Start() {
    ContentChecks checks;
    checks.screens_ = std::async(kContentCheckLaunch,
                                 [] { return std::make_shared<const SceneSettings>(SceneSettings::LoadDefault()); });
    // None needs another; each file is read once and kept.
    checks.catalogue_ = std::async(kContentCheckLaunch, [] { ScreenComponentTypes(); });  // while the screens decode
    checks.levels_ = std::async(kContentCheckLaunch, [] { LevelBuilder::Library(); });
    checks.rest_ = std::async(kContentCheckLaunch, [] {
        game::match::MatchContent::Default();
        game::play::SceneryCatalogue::Default();
        game::play::BallSkins::Default();
    });
    return checks;
}

std::shared_ptr<const SceneSettings> ContentChecks::finish() {
    // The faults come in the order of the checks run one after the other: screens, level lists,
    // then the rest.
    if (recalled_.valid() || fullChecks_) {
        if (std::shared_ptr<const SceneSettings> recalled = recalled_.valid() ? recalled_.get() : nullptr) {
            fromVerdict_ = true;
            return recalled;
        }
        std::shared_ptr<const SceneSettings> settings = fullChecks_ ? fullChecks_->finish() : Start().finish();
        if (key_.usable() && settings->screens)
            game::content::RememberVerdict(verdictFile_, key_, settings->screens->screens());
        return settings;
    }
    auto settings = screens_.get();
    catalogue_.get();
    levels_.get();
    rest_.get();
    return settings;
}

void RegisterGame(engine::Engine& engine, const engine::CommandLine& options) {
    RegisterGame(engine, options, ContentChecks::Start());
}

void RegisterGame(engine::Engine& engine, const engine::CommandLine& options, ContentChecks checks) {
    // A new engine is a new run, whatever an earlier engine of this process left behind.
    game::ResetRunState();
    // Throws a message naming the file, the place and the fault; the game does not start.
    const std::shared_ptr<const SceneSettings> settings = checks.finish();
    game::play::RegisterLevelPlay(engine);

    const struct {
        int index;
        const char* name;
        Builder build;
    } table[] = {
        {scenes::kSplashIndex, scenes::kSplash, &BuildSplashScene},
        {scenes::kMainIndex, scenes::kMain, &BuildMenuScene},
        {scenes::kGameplayIndex, scenes::kGameplay, &BuildLevelScene},
        {scenes::kMultiplayerIndex, scenes::kMultiplayer, &BuildMatchScene},
    };
    for (const auto& scene : table) {
        const Builder build = scene.build;
        engine.scenes().Register(scene.index, scene.name, [settings, build](engine::Engine& e) { build(e, *settings); });
    }
    MyConstants::RegisterStatics();
    GameManager::RegisterStatics();
    UI_Manager::RegisterStatics();
    SoundManager::RegisterStatics();
    RegisterAds(engine, options);
    RegisterStore(engine, options);
    addDriverCommands(engine);
}

void StartGame(engine::Engine& engine) { engine.scenes().LoadSceneNow(scenes::kSplashIndex); }

int RunHeadless(engine::Engine& engine, const engine::CommandLine& /*options*/) {
    StartGame(engine);
    engine.StepSeconds(5.0);
    std::cout << "headless run: scene " << engine.scenes().activeSceneName() << " after " << engine.clock().time()
              << " s\n";
    return 0;
}
