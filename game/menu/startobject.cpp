/*
 * Sets up the main menu when its scene starts and carries out its button presses. MenuSceneStarted
 * runs the setup steps in order and ends by timing the rating prompt. The play methods hand the
 * chosen mode to the gameplay scene through static state in MyConstants and GameManager, so they
 * write it before the scene changes. Rewards work the same way: WatchAd records which reward is
 * due, and RewardToUser reads that record to pay it.
 */
#include "game/menu/startobject.h"
#include "engine/object/reflector.h"
#include "game/core/shortcuts.h"

#include "game/core/run_state.h"

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/log/log.h"
#include "engine/object/world.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "engine/ui/text.h"
#include "game/ads/ad_constants.h"
#include "game/ads/ad_controller.h"
#include "game/analytics/analytics_manager.h"
#include "game/core/haptic_feedback.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/scene_names.h"
#include "game/core/sound_manager.h"
#include "game/core/sound_names.h"
#include "game/core/ui_manager.h"
#include "game/core/coin_ledger.h"
#include "game/ui_anim/royal_collecting_controller.h"
#include "game/play/ball_skins.h"
#include "game/play/game_manager.h"
#include "game/core/remote_setting.h"

// Set in MenuSceneStarted, not at construction, so it stays empty until the controller has
// started.
engine::Ref<Startobject> Startobject::instance;

namespace {

using game::core::prefs;

using game::core::setActive;

// Tolerates an unset button, so callers can pass refs that a menu layout leaves empty.
void setInteractable(const engine::Ref<engine::ui::Button>& button, bool on) {
    if (button) button->interactable = on;
}

}  // namespace

// Runs on each enabling, not just the first, and puts the time scale back to 1 in case something
// had slowed or paused the clock.
void Startobject::OnEnable() {
    setActive(removeAdMain, true);
    setActive(removeAdGamePlay, true);
    engine().clock().setTimeScale(1.0f);
    setActive(tutorialPanel, false);
}

void Startobject::Start() { MenuSceneStarted(); }

void Startobject::OnDestroy() {
    // A newer controller may already have taken over instance when this one is destroyed; clearing
    // it without the check would drop the live one.
    if (instance.get() == this) instance.reset();
}

// Can run more than once on the same object, since it is also registered for calls by name. The
// steps therefore overwrite what they set, and the timer is cancelled before it is set again.
void Startobject::MenuSceneStarted() {
    instance = this;
    engine().targetFrameRate = 60;
    ShowSelectedImageOnBallSelectionButtonFunc();
    // A ref that is already set wins; the world is searched only when it is empty.
    if (!NVDM)
        if (HapticFeedback* haptics = engine().world().FindObjectOfType<HapticFeedback>()) NVDM = haptics->gameObject();
    CheckMenuTutorial();
    CheckPopupToShow();
    CheckInternet();
    CheckDailyLevelAvailable();
    // Without the cancel, a second run within the delay would leave two prompts pending.
    CancelInvoke("ShowRateUsPanelFunc");
    Invoke("ShowRateUsPanelFunc", kRateUsDelay, [this] { ShowRateUsPanelFunc(); });
}

// Puts the picture of the stored ball on the ball selection button. The stored number is a
// position in the skin list, so reordering that list changes which ball a saved number means.
void Startobject::ShowSelectedImageOnBallSelectionButtonFunc() {
    if (!ballImageOnBallSelectionButton) return;
    const auto& skins = game::play::BallSkins::Default().skins();
    const int ball = prefs().GetInt(MyConstants::kCurrentBallKey);
    // Checked before the cast below, where a negative number would turn into a huge index. The
    // button keeps its present picture in that case.
    if (ball < 0 || ball >= static_cast<int>(skins.size())) {
        engine::Log::warning("menu: stored ball " + std::to_string(ball) + " is not in the catalogue");
        return;
    }
    const auto& skin = skins[static_cast<std::size_t>(ball)];
    engine::Sprite picture;
    picture.name = std::string_view(skin.name);
    picture.texture = skin.texture;
    // The rounding comes from the image on the button, not from the skin, so the ball picture
    // keeps the button's shape.
    picture.cornerRadius = ballImageOnBallSelectionButton->cornerRadius;
    ballImageOnBallSelectionButton->sprite = picture;
}

// While the stored value is 0 the fader is up and both back buttons are hidden; any other value
// reverses all three.
void Startobject::CheckMenuTutorial() {
    const bool started = MyConstants::GetMenuTuturial(MyConstants::menuTutorialPref) != 0;
    setActive(faderBGForMenuPanel, !started);
    setActive(episodeSelectionBackButton, started);
    setActive(levelSelectionBackButton, started);
}

// Acts on flags that were set before the menu came up. At most one feature is highlighted, the
// first set flag in the order multiplayer, leaderboard, scratcher, spinner; the flags themselves
// are left set.
void Startobject::CheckPopupToShow() {
    if (MyConstants::commingFromTutorial) {
        UI_Manager::Hide(panels::kMainMenu);
        // Cleared at once, so the main menu is hidden for one return from the tutorial and not on
        // later starts. A highlight below shows the menu again, which is why the hide has to come
        // first.
        MyConstants::commingFromTutorial = false;
    }
    if (MyConstants::enableMultiplayerMatchDialogue) MultiplayerPanelShow();
    else if (MyConstants::enableLeaderBoardDialogue) ShowLeaderBoard();
    else if (MyConstants::enableScratcherDialogue) ShowScratcher();
    else if (MyConstants::enableSpinnerDialogue) ShowSpinner();
}

void Startobject::CheckInternet() { setActive(crossPromo, AdConstants::GetInternetStatus()); }

// Covers these six buttons only. The daily level button is left out, because
// CheckDailyLevelAvailable decides its state.
void Startobject::setMenuButtonsInteractable(bool on) {
    for (const auto& button : {playButton, SettingButton, ScratchButton, SpinButton, multiplayerButton, leaderboardButton})
        setInteractable(button, on);
}

// Steers the player to one feature: the menu comes up with the fader on, the pointer object shown
// and a single button of the six left usable. SetScreenToDefault gives the buttons back and
// removes the fader.
void Startobject::highlight(const engine::Ref<engine::ui::Button>& own, const engine::Ref<engine::GameObject>& pointer) {
    UI_Manager::Show(panels::kMainMenu);
    UI_Manager::Hide(panels::kLoading);
    // Everything goes off first and the chosen button on afterwards; the other way round would
    // switch off the chosen one too.
    setMenuButtonsInteractable(false);
    setInteractable(own, true);
    setActive(faderBGPanel, true);
    setActive(pointer, true);
}

void Startobject::MultiplayerPanelShow() {
    highlight(multiplayerButton, multiplayerMatchPanelIndicator);
    UI_Manager::Hide(panels::kMultiplayerPlayPanel);
}

void Startobject::ShowLeaderBoard() { highlight(leaderboardButton, leaderboardPanelIndicator); }
void Startobject::ShowScratcher() { highlight(ScratchButton, scratcherPanelIndicator); }
void Startobject::ShowSpinner() { highlight(SpinButton, spinnerPanelIndicator); }

void Startobject::SetScreenToDefault() {
    setMenuButtonsInteractable(true);
    setActive(faderBGPanel, false);
}

// The conditions are tested when the timer fires, not when it is set, so a change during the delay
// still counts. At least one completed level must be on the counter, and without an ad controller
// nothing is asked.
void Startobject::ShowRateUsPanelFunc() {
    if (!MyConstants::RsteUsOngameStart) return;
    if (MyConstants::GetLevelCompleteCounter(MyConstants::levelCompleteCounterPref) <= 0) return;
    if (AdController* ads = AdController::instance.get()) ads->PromptRateMenu(false);
}

// The daily level is open when its stored value is 0 and the menu tutorial's value is exactly 1.
// The result drives the button, its pulse and its caption together, so the three cannot disagree.
void Startobject::CheckDailyLevelAvailable() {
    const bool available = MyConstants::GetDailyLevel(MyConstants::dailyLevelPref) == 0 &&
                           MyConstants::GetMenuTuturial(MyConstants::menuTutorialPref) == 1;
    if (!dailyLevelButton) return;
    dailyLevelButton->interactable = available;
    engine::GameObject* button = dailyLevelButton->gameObject();
    // A button built from data has its label first and pulses as a whole.
    engine::GameObject* pulse = button->child(0);
    if (pulse && !pulse->GetComponent<engine::Animation>() && !pulse->GetComponent<engine::Animator>()) pulse = button;
    // An object may carry either kind of animation or both, so each is looked up and switched
    // separately.
    if (pulse) {
        if (auto* animation = pulse->GetComponent<engine::Animation>()) animation->setEnabled(available);
        if (auto* animator = pulse->GetComponent<engine::Animator>()) animator->setEnabled(available);
    }
    // The caption is the second child of the button's second child. Moving it in the layout leaves
    // the text unchanged without an error, as each missing step ends in null.
    engine::GameObject* caption = button->child(1) ? button->child(1)->child(1) : nullptr;
    if (auto* text = caption ? caption->GetComponent<engine::ui::Text>() : nullptr)
        text->text = available ? kAvailable : kNotAvailable;
}

void Startobject::PlayButtonPressed() {
    AnalyticsManager::Instance()->FTF_Event_FirebaseAnalytics(AnalyticsManager::Episode_Selection);
}

// The environment and its progress key must name the same mode, so they are written as a pair here
// and in the other play methods that choose an environment. The switch is asked for directly,
// without the delay that scheduleLoad adds.
void Startobject::PlayTutorial() {
    MyConstants::currentLevelManagerStr = MyConstants::ProgressKeyOf(MyConstants::kTutorial);
    MyConstants::environmentActive = MyConstants::kTutorial;
    UI_Manager::Hide(panels::kMainMenu);
    UI_Manager::Hide(panels::kLevelSelection);
    UI_Manager::Hide(panels::kHudBar);
    UI_Manager::Show(panels::kLoading);
    UI_Manager::SwitchScene(scenes::kGameplayIndex);
}

void Startobject::TutorialDone() { prefs().SetString(MyConstants::kTutorialDoneKey, MyConstants::kYes); }

void Startobject::Load() { UI_Manager::SwitchScene(scenes::kGameplayIndex); }

// The menu panel this sits on is hidden as the level starts, which would drop a call timed here;
// the panel registry stays up for the whole run.
void Startobject::scheduleLoad() {
    // Falls back to this component when there is no panel registry.
    engine::Component* timer = UI_Manager::instance ? static_cast<engine::Component*>(UI_Manager::instance.get()) : this;
    // The timer may be an object shared with other callers, so the call is cancelled by its own
    // name. A second press restarts the delay instead of loading the scene twice.
    timer->CancelInvoke(kLoadCall);
    // The lambda captures nothing, so it can still run after this menu controller has gone.
    timer->Invoke(kLoadCall, kLoadDelay, [] { UI_Manager::SwitchScene(scenes::kGameplayIndex); });
}

void Startobject::PlayDailyLevel() {
    // The daily level is its own environment, so the head-up bar shows its number.
    MyConstants::environmentActive = MyConstants::kDailyReward;
    MyConstants::currentLevelManagerStr = MyConstants::ProgressKeyOf(MyConstants::kDailyReward);
    // The level number comes from the daily counter, with 1 as the fallback, and not from the
    // progress key set above.
    GameManager::currentLevelNumber = prefs().GetInt(MyConstants::kDailyLevelCounterKey, 1);
    scheduleLoad();
    engine().clock().setTimeScale(1.0f);
    UI_Manager::Hide(panels::kMainMenu);
    UI_Manager::Hide(panels::kHudBar);
    UI_Manager::Show(panels::kLoading);
}

// Takes the environment from the caller and leaves GameManager::currentLevelNumber untouched, so
// the number must already be right when this is called.
void Startobject::PlayBeatTheBest(const std::string& environment) {
    MyConstants::environmentActive = environment;
    MyConstants::currentLevelManagerStr = MyConstants::ProgressKeyOf(environment);
    scheduleLoad();
    engine().clock().setTimeScale(1.0f);
    UI_Manager::Show(panels::kHudBar);
}

void Startobject::PlayMultiplayerMode() { UI_Manager::SwitchScene(scenes::kMultiplayerIndex); }

// The reward name is stored before the video is requested, because RewardToUser takes no argument
// and pays whatever name it finds. With no ad controller the request ends in a warning and no
// video.
void Startobject::WatchAd(const std::string& reward) {
    MyConstants::whichReward = reward;
    AdConstants::currentState = AdConstants::OnRewarded;
    if (AdController* ads = AdController::instance.get()) ads->ShowAd(AdController::REWARDED);
    else engine::Log::warning("no ad controller: the video for '" + reward + "' cannot show");
}

// Pays by exact text: "FreeSpin" or "FreeCoins". Any other name gives nothing and raises no
// warning.
void Startobject::RewardToUser() {
    if (MyConstants::whichReward == "FreeSpin") prefs().SetInt(kTotalSpinsKey, 1);
    if (MyConstants::whichReward == "FreeCoins") {
        CoinLedger::Change(CoinLedger::kMenuFreeCoins, kFreeCoins);
        // The first argument counts icons, not coins: the ledger gains 100 while 11 icons are
        // asked for.
        PlayCoinsParticles(kFreeCoinsIcons, _popPositionOnFreeCoinsInsufficientPanel.get(),
                           _dispatchPositionOnFreeCoinsInsufficientPanel.get());
    }
}

// Writes the same progress to six environments and marks episodes 0 to 5 with 1. Stored progress
// is overwritten whatever it was, and there is no undo here.
void Startobject::UnlockBuildButtonPressed() {
    for (const char* environment : {MyConstants::kShipyard, MyConstants::kFactory, MyConstants::kBeach,
                                    MyConstants::kTrain, MyConstants::kRandomMode, MyConstants::kDangerMode})
        prefs().SetInt(MyConstants::ProgressKeyOf(environment), kUnlockAllProgress);
    for (int i = 0; i <= 5; ++i) prefs().SetInt(MyConstants::episodePref + std::to_string(i), 1);
}

void Startobject::CallCrossPromoButtonClicked(int index) {
    // The list is reflected, so its length can differ from the default; the size test guards a
    // shorter one. With two links, index 2 is ignored, and with five, index 3 still is.
    if (index < 0 || index > 2 || index >= static_cast<int>(crossPromoLinks.size())) return;
    engine().platform().OpenURL(crossPromoLinks[static_cast<std::size_t>(index)]);
}

void Startobject::MoreGames() { engine().platform().OpenURL(moreGamesLink); }

void Startobject::SettingButtonSound() { SoundManager::Instance()->PlaySound(sounds::kSetting); }

void Startobject::ButtonSound() { SoundManager::Instance()->PlaySound(sounds::kButtonSound); }

void Startobject::PlayCoinsParticles(int coinsAmount, engine::GameObject* start, engine::GameObject* end) {
    RoyalCollectingController::Play(start, end, coinsAmount);
}

// Does nothing unless the remote flag is on. Otherwise both settings are first written as OFF, and
// each goes back to ON only if its own check value is 1. With SoundCheck 1 and MusicCheck 0, sound
// ends ON and music OFF.
void Startobject::soundRemoteFunc() {
    if (!progress::RemoteFlag("GameSoundMute", true)) return;
    prefs().SetString("MusicManager", "OFF");
    prefs().SetString("SoundManager", "OFF");
    if (prefs().GetInt("SoundCheck") == 1) prefs().SetString("SoundManager", "ON");
    if (prefs().GetInt("MusicCheck") == 1) prefs().SetString("MusicManager", "ON");
}

// The strings are the names under which members are looked up, separate from the C++ identifiers.
// Renaming a member here needs its string kept, or data and calls that use the old name no longer
// find it.
void Startobject::reflect(engine::Reflector<Startobject>& r) {
    r.field("tutorialPanel", &Startobject::tutorialPanel)
        .field("NVDM", &Startobject::NVDM)
        .field("dailyLevelButton", &Startobject::dailyLevelButton)
        .field("ballImageOnBallSelectionButton", &Startobject::ballImageOnBallSelectionButton)
        .field("SettingButton", &Startobject::SettingButton)
        .field("playButton", &Startobject::playButton)
        .field("SpinButton", &Startobject::SpinButton)
        .field("ScratchButton", &Startobject::ScratchButton)
        .field("multiplayerButton", &Startobject::multiplayerButton)
        .field("leaderboardButton", &Startobject::leaderboardButton)
        .field("episodeSelectionBackButton", &Startobject::episodeSelectionBackButton)
        .field("levelSelectionBackButton", &Startobject::levelSelectionBackButton)
        .field("multiplayerMatchPanelIndicator", &Startobject::multiplayerMatchPanelIndicator)
        .field("spinnerPanelIndicator", &Startobject::spinnerPanelIndicator)
        .field("scratcherPanelIndicator", &Startobject::scratcherPanelIndicator)
        .field("leaderboardPanelIndicator", &Startobject::leaderboardPanelIndicator)
        .field("faderBGPanel", &Startobject::faderBGPanel)
        .field("faderBGForMenuPanel", &Startobject::faderBGForMenuPanel)
        .field("crossPromo", &Startobject::crossPromo)
        .field("_popPositionOnFreeCoinsInsufficientPanel", &Startobject::_popPositionOnFreeCoinsInsufficientPanel)
        .field("_dispatchPositionOnFreeCoinsInsufficientPanel", &Startobject::_dispatchPositionOnFreeCoinsInsufficientPanel)
        .field("removeAdMain", &Startobject::removeAdMain)
        .field("removeAdGamePlay", &Startobject::removeAdGamePlay)
        .field("crossPromoLinks", &Startobject::crossPromoLinks)
        .field("moreGamesLink", &Startobject::moreGamesLink)
        .method("MenuSceneStarted", &Startobject::MenuSceneStarted)
        .method("ShowSelectedImageOnBallSelectionButtonFunc", &Startobject::ShowSelectedImageOnBallSelectionButtonFunc)
        .method("CheckMenuTutorial", &Startobject::CheckMenuTutorial)
        .method("CheckPopupToShow", &Startobject::CheckPopupToShow)
        .method("CheckInternet", &Startobject::CheckInternet)
        .method("MultiplayerPanelShow", &Startobject::MultiplayerPanelShow)
        .method("ShowLeaderBoard", &Startobject::ShowLeaderBoard)
        .method("ShowScratcher", &Startobject::ShowScratcher)
        .method("ShowSpinner", &Startobject::ShowSpinner)
        .method("SetScreenToDefault", &Startobject::SetScreenToDefault)
        .method("ShowRateUsPanelFunc", &Startobject::ShowRateUsPanelFunc)
        .method("CheckDailyLevelAvailable", &Startobject::CheckDailyLevelAvailable)
        .method("PlayButtonPressed", &Startobject::PlayButtonPressed)
        .method("PlayTutorial", &Startobject::PlayTutorial)
        .method("TutorialDone", &Startobject::TutorialDone)
        .method("PlayDailyLevel", &Startobject::PlayDailyLevel)
        .method("PlayBeatTheBest", &Startobject::PlayBeatTheBest)
        .method("PlayMultiplayerMode", &Startobject::PlayMultiplayerMode)
        .method("WatchAd", &Startobject::WatchAd)
        .method("RewardToUser", &Startobject::RewardToUser)
        .method("UnlockBuildButtonPressed", &Startobject::UnlockBuildButtonPressed)
        .method("CallCrossPromoButtonClicked", &Startobject::CallCrossPromoButtonClicked)
        .method("MoreGames", &Startobject::MoreGames)
        .method("SettingButtonSound", &Startobject::SettingButtonSound)
        .method("ButtonSound", &Startobject::ButtonSound)
        .method("soundRemoteFunc", &Startobject::soundRemoteFunc);
}

namespace {
// Nothing reads this constant; it exists so that its initialiser registers ResetStatics during
// static initialisation. Removing it would leave instance out of the run state reset.
[[maybe_unused]] const bool kStartobjectRunStateListed = game::ListRunStateReset(&Startobject::ResetStatics);
}  // namespace
