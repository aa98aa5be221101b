/*
 * Declares the controller with its tuning constants, the objects wired to it through reflection,
 * and the steps and button handlers that work on them. Most handlers are public because they are
 * registered for calls by name in reflect. The refs may be empty, and the links carry defaults
 * that data can replace.
 */
#pragma once
// The main menu's controller: what the menu shows when its scene starts (first-run guidance,
// the feature chosen in a level-scene popup, the daily level, the cross promotion, the rating
// prompt) and the menu's buttons. Lives in the menu scene; instance is the live one.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

class Startobject : public engine::Component {
    TT_COMPONENT(Startobject)
public:
    // Seconds between the end of the menu's setup and the test for the rating prompt.
    static constexpr float kRateUsDelay = 3.0f;
    // Seconds scheduleLoad waits before it switches to the gameplay scene.
    static constexpr float kLoadDelay = 3.75f;
    // Carries the class name because the call may be timed on the shared panel registry, where a
    // plain "Load" could clash with another caller's.
    static constexpr const char* kLoadCall = "Startobject.Load";
    static constexpr int kFreeCoins = 100;
    // How many icons fly for the free coins; it does not affect the amount paid, which is
    // kFreeCoins.
    static constexpr int kFreeCoinsIcons = 11;
    static constexpr int kUnlockAllProgress = 87;
    static constexpr const char* kTotalSpinsKey = "TotalSpins";
    static constexpr const char* kAvailable = "AVAILABLE";
    static constexpr const char* kNotAvailable = "NOT AVAILABLE";

    static engine::Ref<Startobject> instance;

    engine::Ref<engine::GameObject> tutorialPanel;
    // If left unset, it is filled at menu start with the object that holds the HapticFeedback
    // component.
    engine::Ref<engine::GameObject> NVDM;
    engine::Ref<engine::ui::Button> dailyLevelButton;
    engine::Ref<engine::ui::Image> ballImageOnBallSelectionButton;
    engine::Ref<engine::ui::Button> SettingButton, playButton, SpinButton, ScratchButton, multiplayerButton,
        leaderboardButton;
    engine::Ref<engine::GameObject> episodeSelectionBackButton, levelSelectionBackButton;
    engine::Ref<engine::GameObject> multiplayerMatchPanelIndicator, spinnerPanelIndicator, scratcherPanelIndicator,
        leaderboardPanelIndicator;
    engine::Ref<engine::GameObject> faderBGPanel, faderBGForMenuPanel, crossPromo;
    engine::Ref<engine::GameObject> _popPositionOnFreeCoinsInsufficientPanel, _dispatchPositionOnFreeCoinsInsufficientPanel;
    engine::Ref<engine::GameObject> removeAdMain, removeAdGamePlay;
    // A button's index is a position in this list, so the order must match the buttons.
    std::vector<std::string> crossPromoLinks = {
        "https://play.google.com/store/apps/details?id=com.tintoss.bottleshoot",
        "https://play.google.com/store/apps/details?id=com.tintoss.bowlingrush",
        "https://play.google.com/store/apps/details?id=com.tintoss.dartsking",
    };
    std::string moreGamesLink = "https://play.google.com/store/apps/dev?id=tintoss";

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    // The start steps; Start runs them, and so may a menu whose controller outlives its scene.
    void MenuSceneStarted();
    void ShowSelectedImageOnBallSelectionButtonFunc();
    void CheckMenuTutorial();
    void CheckPopupToShow();
    void CheckInternet();
    void MultiplayerPanelShow();
    void ShowLeaderBoard();
    void ShowScratcher();
    void ShowSpinner();
    void SetScreenToDefault();
    void ShowRateUsPanelFunc();
    void CheckDailyLevelAvailable();
    void PlayButtonPressed();
    void PlayTutorial();
    void TutorialDone();
    void PlayDailyLevel();
    void PlayBeatTheBest(const std::string& environment);
    void PlayMultiplayerMode();
    void WatchAd(const std::string& reward);
    void RewardToUser();
    void UnlockBuildButtonPressed();
    void CallCrossPromoButtonClicked(int index);
    void MoreGames();
    void SettingButtonSound();
    void ButtonSound();
    // Takes raw pointers and, unlike the button handlers, is not registered in reflect.
    void PlayCoinsParticles(int coinsAmount, engine::GameObject* start, engine::GameObject* end);
    void soundRemoteFunc();

    // Static so that it can be listed as a plain function and run when no controller exists.
    static void ResetStatics() { instance.reset(); }
    static void reflect(engine::Reflector<Startobject>& r);

private:
    void scheduleLoad();
    // Leaves only `own` usable among the six menu buttons and shows `pointer` beside the fader.
    void highlight(const engine::Ref<engine::ui::Button>& own, const engine::Ref<engine::GameObject>& pointer);
    void setMenuButtonsInteractable(bool on);
    void Load();
};
