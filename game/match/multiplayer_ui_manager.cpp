/*
 * Runs the stake, opponent search, result and exits around a match. PlayButtonPressed checks the
 * balance and starts a repeating timer; Repeat cycles avatars, then draws an opponent, and
 * ShowOpponentName chains delayed steps through UpdateCoins, which takes the stake, to
 * StartMultiplayerMode, which switches scene. The chosen name and avatar are kept in MyConstants,
 * where showResult finds the avatar again. Coins change in three places only: UpdateCoins, a win
 * in showResult, and GaveRewardToUser; each calls refreshBalance afterwards, because the labels
 * are plain copies of the stored balance.
 */
#include "game/match/multiplayer_ui_manager.h"

#include "engine/log/log.h"
#include "engine/object/reflector.h"
#include "engine/platform/platform.h"
#include "engine/platform/random.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/ad_constants.h"
#include "game/ads/ad_controller.h"
#include "game/analytics/analytics_manager.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/scene_names.h"
#include "game/core/sound_names.h"
#include "game/core/ui_manager.h"
#include "game/ui_anim/royal_collecting_controller.h"
#include "game/match/match_content.h"
#include "game/match/match_state.h"
#include "game/match/multiplayer_ball.h"
#include "game/match/multiplayer_manager.h"
#include "game/match/opponent_avatars.h"
#include "game/play/game_manager.h"
#include "game/play/play_feedback.h"

engine::Ref<MultiplayerUIManager> MultiplayerUIManager::instance;

namespace {

// Ignores an unset reference, so a screen may leave out pieces it does not have.
void showMatchPiece(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

void setMatchText(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

int balance() { return MyConstants::GetScore(MyConstants::totalCoinsPref); }

// Records the state before the request, so it is already set when the controller runs. It is set
// even when there is no controller.
void askForAd(AdController::AdType type, AdConstants::States state) {
    AdConstants::currentState = state;
    if (AdController* ads = AdController::instance.get()) ads->ShowAd(type);
    else engine::Log::info("No ad controller: the ad is not shown");
}

}  // namespace

void MultiplayerUIManager::Awake() {
    // A later component leaves an existing instance in place, so callers keep reaching the first
    // one.
    if (!instance) instance = this;
    // The names are match content, loaded and checked at start-up; a screen may list its own.
    if (opponentNames.empty()) opponentNames = game::match::MatchContent::Default().opponentNames;
}

void MultiplayerUIManager::OnDestroy() {
    // Only the registered component clears the pointer; destroying a duplicate must not unregister
    // the one in use.
    if (instance.get() == this) instance = nullptr;
}

void MultiplayerUIManager::Start() {
    engine().prefs().SetInt(MyConstants::multiplayerPref, 1);
    setMatchText(betCoinsText, std::to_string(totalBetAmount));
}

// Sets the default visibility first and then overrides it for the match scene, so the order of the
// two parts matters. The back button is hidden in the main scene while the match dialogue flag is
// set, and in the match scene the quit button takes its place.
void MultiplayerUIManager::OnEnable() {
    showMatchPiece(betCoinsPlayerBar, true);
    showMatchPiece(betCoinsOpponnetBar, true);
    showMatchPiece(rematchButton, true);
    showMatchPiece(oponentavatar, true);
    const std::string& scene = engine().scenes().activeSceneName();
    showMatchPiece(backButton, !(MyConstants::enableMultiplayerMatchDialogue && scene == scenes::kMain));
    showMatchPiece(quitButton, false);
    if (scene == scenes::kMultiplayer) {
        showMatchPiece(oponentavatar, false);
        showMatchPiece(backButton, false);
        showMatchPiece(quitButton, true);
    }
    refreshBalance();
}

// Rereads the stored balance for both labels; call it after every change of coins, since nothing
// else here updates them.
void MultiplayerUIManager::refreshBalance() {
    const std::string coins = std::to_string(balance());
    setMatchText(totalCoinsText, coins);
    setMatchText(totalCoinsText1, coins);
}

void MultiplayerUIManager::showAvatar(int index) {
    if (!opponentImage) return;
    // An index outside the sprite list keeps the picture already shown. The sign is tested before
    // the cast, as a negative number would become a huge unsigned one.
    if (index >= 0 && static_cast<std::size_t>(index) < opponentSprites.size())
        opponentImage->sprite = game::match::AvatarByName(opponentSprites[static_cast<std::size_t>(index)]);
}

// Puts the panel back to its idle look, clearing the crowns, notice, avatar and name that an
// earlier search or result left on it.
void MultiplayerUIManager::PlayMultiplayerButtonOnMenuPressed() {
    showMatchPiece(playerCrown, false);
    showMatchPiece(opponentCrown, false);
    showMatchPiece(matchStarting, false);
    if (opponentImage) opponentImage->sprite = game::match::PlaceholderAvatar();
    setMatchText(betCoinsText, "0");
    setMatchText(opponentNameText, kIdleName);
}

void MultiplayerUIManager::PlayButtonPressed() {
    setMatchText(opponentNameText, kSearchingName);
    setMatchText(betCoinsText, "0");
    // A balance equal to the stake is enough: with a stake of 200, 200 starts the search and 199
    // opens the panel. Nothing is deducted here; UpdateCoins does that once the opponent is found.
    if (balance() < betAmount) {
        showMatchPiece(rematchButton, true);
        showMatchPiece(backButton, true);
        showMatchPiece(InsufficientCoinsPanel, true);
    } else {
        showMatchPiece(rematchButton, false);
        showMatchPiece(backButton, false);
        AnimateOpponentAvatars();
        UI_Manager::Hide(panels::kLevelSelection);
        UI_Manager::Hide(panels::kBallSelection);
        if (AnalyticsManager* analytics = AnalyticsManager::Instance())
            analytics->LevelsAnalytics(kAnalyticsEpisode, 1, AnalyticsManager::multiplayerMode);
    }
    game::match::ResetMatchState();
    showMatchPiece(playerCrown, false);
    showMatchPiece(opponentCrown, false);
    if (MultiplayerManager* referee = MultiplayerManager::instance.get()) referee->QuitGame();
}

void MultiplayerUIManager::AnimateOpponentAvatars() {
    showMatchPiece(oponentavatar, false);
    counter = 0;
    count = 0;
    // Stops a search still running before starting another; two timers would advance the same
    // counters and the avatars would run at double speed.
    CancelInvoke("Repeat");
    InvokeRepeating("Repeat", kSearchStart, kSearchStep, [this] { Repeat(); });
}

// One tick of the search. `counter` is the next avatar to show and `count` the number of wraps so
// far. With a pool of 4, ticks 1 to 4 show avatars 0 to 3, and tick 5 wraps: it shows 0 and sets
// `counter` to 1, so each round is again 4 ticks. After five wraps, tick 25 stops the timer and
// draws the opponent.
void MultiplayerUIManager::Repeat() {
    // The smaller list sets the pool because one index is used for both: 10 names with 8 sprites
    // gives 8 candidates. ShowOpponentName relies on this, as it indexes both lists without a
    // check.
    const int pool = static_cast<int>(std::min(opponentSprites.size(), opponentNames.size()));
    if (pool == 0) {
        CancelInvoke("Repeat");
        engine::Log::warning("MultiplayerUIManager: no opponents to draw from");
        return;
    }
    if (counter == pool) {
        if (count == kSearchRounds) {
            // The timer has to stop before the draw, or further ticks would replace the chosen
            // avatar and begin another search.
            CancelInvoke("Repeat");
            counter = 0;
            count = 0;
            tempRandom = engine().random().Range(0, pool);
            showAvatar(tempRandom);
            ShowOpponentName();
        } else {
            showAvatar(0);
            counter = 1;
            ++count;
        }
    } else {
        showAvatar(counter);
        ++counter;
    }
    engine().platform().Haptic(engine::HapticImpact::Medium);
}

void MultiplayerUIManager::ShowOpponentName() {
    const auto i = static_cast<std::size_t>(tempRandom);
    setMatchText(opponentNameText, opponentNames[i]);
    // Kept outside the component because the result is shown after a scene switch; showResult
    // looks the avatar up by this name.
    MyConstants::opponentName_Multiplayer = opponentNames[i];
    MyConstants::opponentAvatar_Multiplayer = opponentSprites[i];
    // The player's coins fly after 0.25 s, the opponent's after another 0.25 s, and the stake is
    // taken at that second step. The second timer is started inside the first, which fixes their
    // order.
    Invoke("PlayerStake", kStakeFlight, [this] {
        PlayCoinsParticles(10, playerCoinPopPosition, betCoinsDispatchPosition);
        Invoke("OpponentStake", kStakeFlight, [this] {
            PlayCoinsParticles(10, opponnetCoinPopPosition, betCoinsDispatchPosition);
            UpdateCoins();
        });
    });
}

void MultiplayerUIManager::UpdateCoins() {
    setMatchText(betCoinsText, kPot);
    // The stake is passed as a negative amount, -200 by default. The opponent's share is only
    // shown, never taken from a stored balance.
    MyConstants::SetTotalScore(MyConstants::totalCoinsPref, -betAmount);
    refreshBalance();
    showMatchPiece(matchStarting, true);
    UI_Manager::Hide(panels::kBottomBarPanel);
    // Leaves the match-starting notice up for 3.5 s before the scene changes.
    Invoke("StartMultiplayerMode", kMatchStartDelay, [this] { StartMultiplayerMode(); });
}

void MultiplayerUIManager::StartMultiplayerMode() {
    UI_Manager::Hide(panels::kHudBar);
    UI_Manager::Hide(panels::kMainMenu);
    UI_Manager::Hide(panels::kMultiplayerPopup);
    UI_Manager::SwitchScene(scenes::kMultiplayerIndex);
}

// Common ending for both results. The loser's stake went in UpdateCoins, so a loss changes no
// coins; a win pays 400, a net gain of 200 with the default stake.
void MultiplayerUIManager::showResult(bool playerWon) {
    showMatchPiece(playerCrown, playerWon);
    showMatchPiece(opponentCrown, !playerWon);
    setMatchText(betCoinsText, kPot);
    if (playerWon) {
        MyConstants::SetTotalScore(MyConstants::totalCoinsPref, kWinnerPays);
        refreshBalance();
        PlayCoinsParticles(20, betCoinsDispatchPosition, totalCoinsDispatchPosition);
    }
    if (opponentImage) {
        // The picture and the name may be on inactive objects, so both are switched on before
        // being filled.
        opponentImage->gameObject()->SetActive(true);
        opponentImage->sprite = game::match::AvatarByName(MyConstants::opponentAvatar_Multiplayer);
    }
    if (opponentNameText) {
        opponentNameText->gameObject()->SetActive(true);
        opponentNameText->text = game::match::OpponentDisplayName();
    }
    // A win waits longer, 3.25 s against 2.5 s.
    Invoke("ShowPanelArcadeMode", playerWon ? kArcadeAfterWin : kArcadeAfterLoss, [this] { ShowPanelArcadeMode(); });
    showMatchPiece(rematchButton, true);
}

void MultiplayerUIManager::PlayerWon() { showResult(true); }

void MultiplayerUIManager::OpponentWon() { showResult(false); }

void MultiplayerUIManager::ShowPanelArcadeMode() {
    ++MyConstants::multiplayerGameOverCounter;
    // The counter goes up on every call, so the panel opens at 10, 20, 30 and so on. Without a
    // referee that turn is counted but shows nothing.
    if (MyConstants::multiplayerGameOverCounter % kArcadeEvery != 0) return;
    if (MultiplayerManager* referee = MultiplayerManager::instance.get()) referee->ArcadeModeFunction();
}

// The dialogue flag picks the way out: set, it moves on to the next level and is then cleared, so
// a later close returns to the main menu. The popup is hidden either way.
void MultiplayerUIManager::CloseButtonPressed() {
    if (MyConstants::enableMultiplayerMatchDialogue) {
        ++GameManager::currentLevelNumber;
        UI_Manager::SwitchScene(scenes::kGameplayIndex);
        MyConstants::enableMultiplayerMatchDialogue = false;
        UI_Manager::Show(panels::kLoading);
        UI_Manager::Show(panels::kHudBar);
    } else {
        UI_Manager::Show(panels::kMainMenu);
    }
    UI_Manager::Hide(panels::kMultiplayerPopup);
}

void MultiplayerUIManager::HomeButtonPressed() {
    UI_Manager::Show(panels::kBottomBarPanel);
    game::match::ResetMatchState();
    // Undoes the zero scale of TimeScaleDecrease, so leaving from pause does not carry a stopped
    // clock into the next screen.
    engine().clock().setTimeScale(1.0f);
    CloseButtonPressed();
    if (MultiplayerManager* referee = MultiplayerManager::instance.get()) referee->QuitGame();
}

void MultiplayerUIManager::QuitButtonPressed() {
    game::match::ResetMatchState();
    engine().clock().setTimeScale(1.0f);
    if (MultiplayerManager* referee = MultiplayerManager::instance.get()) referee->QuitGame();
    // Were the flag left set, OnEnable would hide the back button in the main scene and
    // CloseButtonPressed would start a level.
    MyConstants::enableMultiplayerMatchDialogue = false;
    Invoke("ShowAd", kAdDelay, [this] { ShowAd(); });
    UI_Manager::Show(panels::kMainMenu);
    // The result belongs to the match: the menu comes back without it.
    UI_Manager::Hide(panels::kMultiplayerPopup);
    UI_Manager::SwitchScene(scenes::kMainIndex);
    if (AdController* ads = AdController::instance.get()) ads->ShowBannerAd(AdController::BANNER, false);
}

void MultiplayerUIManager::ShowAd() { askForAd(AdController::INTERSTITIAL, AdConstants::OnGameOver); }

void MultiplayerUIManager::GoToLevelSelectionScreen() { MyConstants::commingFromTutorial = true; }

// Pauses the match: holds the ball as well as the clock. TimeScaleIncrease reverses both and must
// follow it, unless the match is left through Home or Quit.
void MultiplayerUIManager::TimeScaleDecrease() {
    if (MultiplayerBall* ball = MultiplayerBall::instance.get()) ball->stopBall = true;
    engine().clock().setTimeScale(0.0f);
}

void MultiplayerUIManager::TimeScaleIncrease() {
    if (MultiplayerBall* ball = MultiplayerBall::instance.get()) ball->stopBall = false;
    engine().clock().setTimeScale(1.0f);
}

void MultiplayerUIManager::WatchAd(const std::string& reward) {
    MyConstants::whichReward = reward;
    // Replaces a request still waiting, so quick repeated presses ask for one ad. The panel closes
    // 3.1 s after the press, whether or not an ad was shown.
    CancelInvoke("wait1");
    Invoke("wait1", kAdDelay, [] { askForAd(AdController::REWARDED, AdConstants::OnRewarded); });
    Invoke("wait2", kAdDelay + kInsufficientPanelSeconds, [this] { showMatchPiece(InsufficientCoinsPanel, false); });
}

// Adds 200 coins, as much as the default stake, so even an empty balance then covers one match.
void MultiplayerUIManager::GaveRewardToUser() {
    MyConstants::SetTotalScore(MyConstants::totalCoinsPref, kFreeCoins);
    refreshBalance();
    PlayCoinsParticles(10, insufficientCoinPopPosition, totalCoinsDispatchPosition1);
}

void MultiplayerUIManager::PlayCoinsParticles(int coinsAmount, const engine::Ref<engine::GameObject>& start,
                                              const engine::Ref<engine::GameObject>& end) {
    if (coinsAmount <= 0) return;
    game::play::playEffect(sounds::kCoinSpawn);
    // The panel's own effect draws over the panel; another screen's may be hidden.
    RoyalCollectingController* effect = GetComponent<RoyalCollectingController>();
    // Without an effect on this object, the shared static call plays it between the same two
    // points.
    if (!effect) {
        RoyalCollectingController::Play(start.get(), end.get(), coinsAmount);
        return;
    }
    effect->popPosition = start;
    effect->itemDisplayer = end;
    effect->CollectItem(coinsAmount);
}

void MultiplayerUIManager::UIPanel(const engine::Ref<engine::GameObject>& object, bool on) { showMatchPiece(object, on); }

// Registers members under their exact names, odd spellings included. Steps such as Repeat and
// UpdateCoins are not registered; timers reach them through lambdas.
void MultiplayerUIManager::reflect(engine::Reflector<MultiplayerUIManager>& r) {
    r.field("betAmount", &MultiplayerUIManager::betAmount)
        .field("totalBetAmount", &MultiplayerUIManager::totalBetAmount)
        .field("opponentSprites", &MultiplayerUIManager::opponentSprites)
        .field("opponentNames", &MultiplayerUIManager::opponentNames)
        .field("opponentImage", &MultiplayerUIManager::opponentImage)
        .field("oponentavatar", &MultiplayerUIManager::oponentavatar)
        .field("opponentNameText", &MultiplayerUIManager::opponentNameText)
        .field("betCoinsText", &MultiplayerUIManager::betCoinsText)
        .field("totalCoinsText", &MultiplayerUIManager::totalCoinsText)
        .field("totalCoinsText1", &MultiplayerUIManager::totalCoinsText1)
        .field("InsufficientCoinsPanel", &MultiplayerUIManager::InsufficientCoinsPanel)
        .field("betCoinsPlayerBar", &MultiplayerUIManager::betCoinsPlayerBar)
        .field("betCoinsOpponnetBar", &MultiplayerUIManager::betCoinsOpponnetBar)
        .field("matchStarting", &MultiplayerUIManager::matchStarting)
        .field("rematchButton", &MultiplayerUIManager::rematchButton)
        .field("backButton", &MultiplayerUIManager::backButton)
        .field("quitButton", &MultiplayerUIManager::quitButton)
        .field("playerCrown", &MultiplayerUIManager::playerCrown)
        .field("opponentCrown", &MultiplayerUIManager::opponentCrown)
        .field("playerCoinPopPosition", &MultiplayerUIManager::playerCoinPopPosition)
        .field("opponnetCoinPopPosition", &MultiplayerUIManager::opponnetCoinPopPosition)
        .field("insufficientCoinPopPosition", &MultiplayerUIManager::insufficientCoinPopPosition)
        .field("betCoinsDispatchPosition", &MultiplayerUIManager::betCoinsDispatchPosition)
        .field("totalCoinsDispatchPosition", &MultiplayerUIManager::totalCoinsDispatchPosition)
        .field("totalCoinsDispatchPosition1", &MultiplayerUIManager::totalCoinsDispatchPosition1)
        .field("counter", &MultiplayerUIManager::counter)
        .field("count", &MultiplayerUIManager::count)
        .field("tempRandom", &MultiplayerUIManager::tempRandom)
        .method("PlayMultiplayerButtonOnMenuPressed", &MultiplayerUIManager::PlayMultiplayerButtonOnMenuPressed)
        .method("PlayButtonPressed", &MultiplayerUIManager::PlayButtonPressed)
        .method("StartMultiplayerMode", &MultiplayerUIManager::StartMultiplayerMode)
        .method("OpponentWon", &MultiplayerUIManager::OpponentWon)
        .method("PlayerWon", &MultiplayerUIManager::PlayerWon)
        .method("ShowPanelArcadeMode", &MultiplayerUIManager::ShowPanelArcadeMode)
        .method("CloseButtonPressed", &MultiplayerUIManager::CloseButtonPressed)
        .method("HomeButtonPressed", &MultiplayerUIManager::HomeButtonPressed)
        .method("QuitButtonPressed", &MultiplayerUIManager::QuitButtonPressed)
        .method("GoToLevelSelectionScreen", &MultiplayerUIManager::GoToLevelSelectionScreen)
        .method("TimeScaleDecrease", &MultiplayerUIManager::TimeScaleDecrease)
        .method("TimeScaleIncrease", &MultiplayerUIManager::TimeScaleIncrease)
        .method("WatchAd", &MultiplayerUIManager::WatchAd)
        .method("GaveRewardToUser", &MultiplayerUIManager::GaveRewardToUser)
        .method("UIPanel", &MultiplayerUIManager::UIPanel);
}
