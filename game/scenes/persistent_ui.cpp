#include "game/scenes/persistent_ui.h"

#include <array>
#include <map>

#include "engine/audio/audio_source.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "engine/ui/immediate_text.h"
#include "engine/ui/ui_builder.h"
#include "game/content/screen_builder.h"
#include "game/content/screen_wiring.h"
#include "game/core/fps_display.h"
#include "game/core/haptic_feedback.h"
#include "game/core/menu_manager.h"
#include "game/core/panel_names.h"
#include "game/core/sound_manager.h"
#include "game/core/ui_manager.h"
#include "game/ui_anim/royal_collecting_controller.h"
#include "game/launcher/gameplay_manager.h"
#include "game/scenes/screens.h"

namespace persistent_ui {
namespace {

namespace ui = engine::ui;
using engine::GameObject;

class Builder {
public:
    Builder(engine::Engine& engine, const SceneSettings& settings) : engine_(engine), settings_(settings) {}

    GameObject& build() {
        ui::Canvas& canvas = ui::CreateCanvas(engine_.world(), kRootName, kSortingOrder);
        root_ = canvas.gameObject();
        registry_ = root_->AddComponent<UI_Manager>();
        root_->AddComponent<GameplayManager>();
        root_->AddComponent<HapticFeedback>();
        root_->AddComponent<MenuManager>();
        // One coin-collect effect for every screen; the icons fly above the panels.
        root_->AddComponent<RoyalCollectingController>();
        addSoundPlayers();

        // Children draw in this order, so the menu covers the head-up bar and the loading
        // overlay covers everything. The menu draws over the bottom bar (its own picture leaves
        // the bar's band free), so a card the menu opens dims the bar and takes its presses. Every panel is registered before any is filled: a
        // panel's components may open another as they wake.
        // Built asleep: a screen's components wake when it is first shown, not while it is made
        // (the level-complete screen books a win as it wakes).
        for (const char* name : kDrawOrder) {
            panelsByName_[name] = &ui::CreatePanel(*root_, name);
            panelsByName_[name]->SetActive(false);
        }
        for (const char* name : panels::kAll) registry_->popupInfos.push_back(PopupInfo{name, panelsByName_.at(name)});
        const auto parts = scene_screens::Parts(settings_);
        for (const char* name : kDrawOrder) game::content::BuildScreenInto(*panelsByName_.at(name), settings_.screen(name), parts);
        addFrameTimeProbe();

        // The menu is what the player sees first; showing it brings back the bottom bar.
        panelsByName_.at(panels::kMainMenu)->SetActive(true);
        return *root_;
    }

private:
    static constexpr std::array<const char*, 25> kDrawOrder = {
        panels::kHudBar,          panels::kPausePanel,          panels::kBottomBarPanel,
        panels::kMainMenu,        panels::kLevelSelection,      panels::kEpisodeSelection,
        panels::kBallSelection,   panels::kLevelComplete,       panels::kLevelCompleteDaily,
        panels::kLevelCompleteTutorial, panels::kTennisBallPanel, panels::kLevelFail,
        panels::kBonusLevel,      panels::kBonusLevelWatchAd,   panels::kBonusLevelTapToShoot,
        panels::kBonusLevelGaveReward, panels::kLeaderboardPopup, panels::kSpinnerPopup,
        panels::kScratcherPopup,  panels::kMultiplayerPopup,    panels::kMultiplayerPlayPanel,
        panels::kNewModeUnlock,   panels::kFreeCoinsPanel,      panels::kBallPowerPanel,
        panels::kLoading,
    };

    void addSoundPlayers() {
        SoundManager* sound = root_->AddComponent<SoundManager>();
        GameObject* effects = engine_.world().CreateObject("SoundPlayer", root_);
        auto* effectsSource = effects->AddComponent<engine::AudioSource>();
        effectsSource->playOnAwake = false;
        GameObject* music = engine_.world().CreateObject("MusicPlayer", root_);
        auto* musicSource = music->AddComponent<engine::AudioSource>();
        musicSource->playOnAwake = false;
        musicSource->loop = true;
        sound->playSound = effectsSource;
        sound->playMusic = musicSource;
        sound->soundInfos = SoundManager::DefaultSoundInfos();
        sound->musicInfos = SoundManager::DefaultMusicInfos();
    }

    void addFrameTimeProbe() {
        GameObject* probe = engine_.world().CreateObject("FPSDisplay", root_);
        probe->AddComponent<ui::ImmediateText>();
        probe->AddComponent<FPSDisplay>();
        // A developer's switch, off for players.
        probe->SetActive(false);
    }

    engine::Engine& engine_;
    const SceneSettings& settings_;
    GameObject* root_ = nullptr;
    UI_Manager* registry_ = nullptr;
    std::map<std::string, GameObject*> panelsByName_;
};

}  // namespace

engine::GameObject& EnsureWiredLater(engine::Engine& engine, const SceneSettings& settings) {
    if (UI_Manager* existing = UI_Manager::instance.get()) return *existing->gameObject();
    return Builder(engine, settings).build();
}

engine::GameObject& Ensure(engine::Engine& engine, const SceneSettings& settings) {
    const bool isNew = UI_Manager::instance.get() == nullptr;
    GameObject& root = EnsureWiredLater(engine, settings);
    if (isNew) game::content::WireScreens(engine.world());
    return root;
}

engine::ui::Button* ButtonIn(const std::string& panel, const std::string& path) {
    engine::GameObject* root = UI_Manager::Find(panel);
    engine::GameObject* object = root ? root->FindChild(path) : nullptr;
    return object ? object->GetComponent<engine::ui::Button>() : nullptr;
}

engine::ui::Text* TextIn(const std::string& panel, const std::string& path) {
    engine::GameObject* root = UI_Manager::Find(panel);
    engine::GameObject* object = root ? root->FindChild(path) : nullptr;
    return object ? object->GetComponent<engine::ui::Text>() : nullptr;
}

}  // namespace persistent_ui
