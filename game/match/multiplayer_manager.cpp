/*
 * Referees a two-sided can match: who plays, which can set stands, when the turn passes and who
 * won. Each finished throw arrives from MultiplayerCollider at CheckIsTurnChange, which counts the
 * ball and then keeps the turn, replaces a cleared set, or hands over through endPlayerTurn or
 * endOpponentTurn. An empty clock reaches that same method by way of Update, TimerFailed and
 * RestartTimer. Turn, scores and counters live in the shared MyConstants, so Start resets them
 * before it places the first set.
 */
#include "game/match/multiplayer_manager.h"

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/ads/ad_controller.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/sound_names.h"
#include "game/core/ui_manager.h"
#include "game/match/match_state.h"
#include "game/match/multiplayer_ball.h"
#include "game/match/multiplayer_ui_manager.h"
#include "game/match/opponent_avatars.h"
#include "game/play/ball_skins.h"
#include "game/play/play_feedback.h"

engine::Ref<MultiplayerManager> MultiplayerManager::instance;

namespace {

void showTimer(const engine::Ref<engine::ui::Image>& image, bool on) {
    if (image) image->gameObject()->SetActive(on);
}

// Child `index` of the icon at `slot`, when both exist.
engine::GameObject* marker(const std::vector<engine::Ref<engine::GameObject>>& icons, int slot, std::size_t index) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= icons.size() || !icons[static_cast<std::size_t>(slot)]) return nullptr;
    return icons[static_cast<std::size_t>(slot)]->child(index);
}

MultiplayerBall* ballController(const engine::Ref<engine::GameObject>& ball) {
    return ball ? ball->GetComponent<MultiplayerBall>() : nullptr;
}

}  // namespace

void MultiplayerManager::OnEnable() {
    UI_Manager::Hide(panels::kBottomBarPanel);
    // The level's bar has nothing to say about a match.
    UI_Manager::Hide(panels::kHudBar);
    if (AdController* ads = AdController::instance.get()) ads->HideBannerAd(AdController::BANNER);
}

void MultiplayerManager::Start() {
    // Set here and not in Awake: until Start has run, the ball and the scoring zone find no
    // referee and skip their calls to it.
    instance = this;
    // Reset before the first set is placed: a match left without its reset must not pick a
    // later stage's set.
    game::match::ResetMatchState();
    // Whatever the level left it at, the match takes throws until something refuses them.
    MyConstants::isGameOver = true;
    once = true;
    CheckTurn();
    InstantiateLevelSetForPlayer();
    engine().renderQuality.renderScale = 1.0f;
    if (opponentAvatar) opponentAvatar->sprite = game::match::AvatarByName(MyConstants::opponentAvatar_Multiplayer);
    if (opponentNameText) opponentNameText->text = game::match::OpponentDisplayName();
    if (playerScoreText) playerScoreText->text = "00";
    if (opponentScoreText) opponentScoreText->text = "00";
    // 0 means no throw has been made yet; MultiplayerBall::Launch stores 1 under the same key.
    IsPlayTutorial(engine().prefs().GetInt(kTutorialKey) == 0);
    // One call settles both sides' skins, since the computer's is derived from the player's.
    ChangeMaterial(engine().prefs().GetInt(MyConstants::currentBall_Multiplayer));
}

void MultiplayerManager::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

// Looks only at the clock of the side to play. A missing timer image counts as a clock that has
// not run out.
bool MultiplayerManager::clockRanOut() const {
    const auto& timer = MyConstants::isPlayerTurn ? playerTimer : opponentTimer;
    return timer && timer->fillAmount() <= 0.0f;
}

void MultiplayerManager::Update() {
    if (!once || !clockRanOut()) return;
    MyConstants::usedBall_Multiplayer = 0;
    MyConstants::achievedTargets_Multiplayer = 0;
    once = false;
    TimerFailed();
}

void MultiplayerManager::TimerFailed() {
    once = true;
    showTimer(playerTimer, false);
    showTimer(opponentTimer, false);
    engine::SetActiveIfPresent(playerIndicator, false);
    engine::SetActiveIfPresent(opponentIndicator, false);
    // Both clocks are full again before the next Update. That is what keeps it from firing a
    // second time, since once is already true.
    if (playerTimer) playerTimer->setFillAmount(1.0f);
    if (opponentTimer) opponentTimer->setFillAmount(1.0f);
    // A ball still in the air belongs to the turn that just ran out: it must not end a throw
    // of the next one.
    if (MultiplayerBall* ball = ballController(playerBall)) ball->CancelThrowInFlight();
    // isPlayerTurn does not change until RestartTimer runs; during the wait neither clock nor
    // indicator is shown.
    Invoke("RestartTimer", kRestartTimerDelay, [this] { RestartTimer(); });
}

void MultiplayerManager::RestartTimer() {
    // One ball is entered as used so that CheckIsTurnChange counts to 2: with two balls per turn,
    // an empty clock ends the turn whichever ball was in play.
    MyConstants::usedBall_Multiplayer = 1;
    CheckIsTurnChange();
}

// Runs when a throw ends and after a clock ran out. With two balls per turn, the first call goes
// from 0 to 1 and the side keeps playing; the second reaches 2 and the turn passes. The test is
// for equality, so the counter has to start at 0 and rise by one per ball.
void MultiplayerManager::CheckIsTurnChange() {
    // Both icons are updated before the increment, while usedBall_Multiplayer is still the
    // zero-based index of the ball just thrown and the stage counter still that of the current
    // turn.
    RemainingTurnImages();
    RemainingBallImage();
    ++MyConstants::usedBall_Multiplayer;
    if (MyConstants::usedBall_Multiplayer == MyConstants::totalBallsInHand_Multiplayer) {
        if (MyConstants::isPlayerTurn) {
            endPlayerTurn();
        } else if (!endOpponentTurn()) {
            // The match is over: no turn is announced and the ball and target counters stay as
            // they are.
            return;
        }
        MyConstants::achievedTargets_Multiplayer = 0;
        MyConstants::usedBall_Multiplayer = 0;
        // isPlayerTurn has already been flipped, so the banner announces the side about to play.
        CheckTurn();
        return;
    }
    if (MyConstants::achievedTargets_Multiplayer == MyConstants::totalTargets_Multiplayer) {
        // The whole set is down with a ball left: a fresh copy of the same set for it.
        removeCurrentSet();
        // The stage counter has not moved, so placeSet picks the same template again.
        if (MyConstants::isPlayerTurn) InstantiateLevelSetForPlayer();
        else InstantiateLevelSetForOpponent();
        MyConstants::achievedTargets_Multiplayer = 0;
    }
}

// Hands over to the computer. The flag flips before the sequence starts, because the sequence ends
// itself when it finds isPlayerTurn true, and because the scoring zone credits the side the flag
// names.
void MultiplayerManager::endPlayerTurn() {
    engine::SetActiveIfPresent(buyBallButton, false);
    showTimer(opponentTimer, true);
    showTimer(playerTimer, false);
    engine::SetActiveIfPresent(playerIndicator, false);
    engine::SetActiveIfPresent(playerDisableImage, true);
    engine::SetActiveIfPresent(opponentIndicator, true);
    engine::SetActiveIfPresent(opponentDisableImage, false);
    MyConstants::isPlayerTurn = false;
    // Removed before the next set is placed: placeSet overwrites instiatedLevelObject, and the old
    // set would stay on the table with nothing here pointing to it.
    removeCurrentSet();
    // Moves on now, although the player's next set comes only after the computer's turn;
    // IsGameCompleted relies on this early step.
    ++MyConstants::playerProgressLevelCounter_Multiplayer;
    InstantiateLevelSetForOpponent();
    showBallIcons(opponentBallIcon, true);
    showBallIcons(playerBallIcon, false);
    game::play::playEffect(sounds::kChangeTurn);
    if (MultiplayerBall* ball = ballController(playerBall)) ball->PlaySequenceForOpponent();
    // Both sides share one ball material, so each handover has to repaint it.
    ApplyBallLook(opponentBallTexture);
}

// Hands over to the player, or returns false when the match is complete. In that case no new set
// is placed and GameOver follows after a delay.
bool MultiplayerManager::endOpponentTurn() {
    // Its throws are over: no sequence may throw into the player's turn.
    if (MultiplayerBall* ball = ballController(playerBall)) ball->StopOpponentSequence();
    engine::SetActiveIfPresent(buyBallButton, true);
    MyConstants::isPlayerTurn = true;
    removeCurrentSet();
    ++MyConstants::opponentProgressLevelCounter_Multiplayer;
    if (IsGameCompleted()) {
        // With the ball object inactive, the player cannot throw while waiting for the result.
        engine::SetActiveIfPresent(playerBall, false);
        // No clock runs over the result.
        showTimer(playerTimer, false);
        showTimer(opponentTimer, false);
        Invoke("GameOver", kGameOverDelay, [this] { GameOver(); });
        return false;
    }
    showTimer(playerTimer, true);
    showTimer(opponentTimer, false);
    engine::SetActiveIfPresent(playerIndicator, true);
    engine::SetActiveIfPresent(playerDisableImage, false);
    engine::SetActiveIfPresent(opponentIndicator, false);
    engine::SetActiveIfPresent(opponentDisableImage, true);
    InstantiateLevelSetForPlayer();
    showBallIcons(playerBallIcon, true);
    showBallIcons(opponentBallIcon, false);
    ApplyBallLook(playerBallTexture);
    return true;
}

// Child 0 of a ball icon marks a ball as available. RemainingBallImage switches these off one by
// one; at a handover the side about to play gets its whole row back and the other side's row is
// switched off.
void MultiplayerManager::showBallIcons(std::vector<engine::Ref<engine::GameObject>>& icons, bool available) {
    for (std::size_t i = 0; i < icons.size(); ++i)
        if (engine::GameObject* m = marker(icons, static_cast<int>(i), 0)) m->SetActive(available);
}

void MultiplayerManager::CheckTurn() {
    engine::SetActiveIfPresent(playerTurn, MyConstants::isPlayerTurn);
    engine::SetActiveIfPresent(opponentTurn, !MyConstants::isPlayerTurn);
    Invoke("TurnImage", kTurnBannerSeconds, [this] { TurnImage(); });
}

// Hides both banners, so it need not know which side was announced.
void MultiplayerManager::TurnImage() {
    engine::SetActiveIfPresent(playerTurn, false);
    engine::SetActiveIfPresent(opponentTurn, false);
}

// Rewrites both texts whichever side scored: after the player's first can the starting "00" and
// "00" become "10" and "0".
void MultiplayerManager::UpdateScore() {
    if (playerScoreText) playerScoreText->text = std::to_string(MyConstants::playerScore_Multiplayer);
    if (opponentScoreText) opponentScoreText->text = std::to_string(MyConstants::opponentScore_Multiplayer);
}

void MultiplayerManager::removeCurrentSet() {
    if (instiatedLevelObject) engine::Destroy(instiatedLevelObject.get());
    // With the reference cleared, a second call does nothing.
    instiatedLevelObject = nullptr;
}

// A stage outside the list or an empty slot places nothing and leaves instiatedLevelObject as it
// was. Without a spawn point the set goes to the origin.
void MultiplayerManager::placeSet(const std::vector<engine::Ref<engine::GameObject>>& sets, int stage) {
    if (stage < 0 || static_cast<std::size_t>(stage) >= sets.size() || !sets[static_cast<std::size_t>(stage)]) return;
    const glm::vec3 at = canSetSpawnPosition ? canSetSpawnPosition->transform().position() : glm::vec3(0.0f);
    engine::GameObject* copy =
        engine::Instantiate(*sets[static_cast<std::size_t>(stage)], at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Activated explicitly, so the template itself may be kept inactive.
    copy->SetActive(true);
    instiatedLevelObject = copy;
}

void MultiplayerManager::InstantiateLevelSetForPlayer() {
    placeSet(playerCanSets, MyConstants::playerProgressLevelCounter_Multiplayer);
}

void MultiplayerManager::InstantiateLevelSetForOpponent() {
    placeSet(opponentCanSets, MyConstants::opponentProgressLevelCounter_Multiplayer);
}

// Child 1 of the current stage's icon goes off when the first throw of the turn ends; a further
// call in the same turn changes nothing.
void MultiplayerManager::RemainingTurnImages() {
    const bool player = MyConstants::isPlayerTurn;
    const int stage = player ? MyConstants::playerProgressLevelCounter_Multiplayer
                             : MyConstants::opponentProgressLevelCounter_Multiplayer;
    if (engine::GameObject* m = marker(player ? playerTurnImages : opponentTurnImages, stage, 1)) m->SetActive(false);
}

// When the first throw ends the counter is 0 and icon 0 loses its marker, then icon 1 after the
// second. An index past the row is skipped by marker.
void MultiplayerManager::RemainingBallImage() {
    const auto& icons = MyConstants::isPlayerTurn ? playerBallIcon : opponentBallIcon;
    if (engine::GameObject* m = marker(icons, MyConstants::usedBall_Multiplayer, 0)) m->SetActive(false);
}

// Counting from 0 with 3 sets, the counter reaches 3 at the end of the player's third turn.
// endOpponentTurn makes the check, so the computer still gets its third turn before the match
// ends.
bool MultiplayerManager::IsGameCompleted() const {
    return MyConstants::playerProgressLevelCounter_Multiplayer == static_cast<int>(playerCanSets.size());
}

void MultiplayerManager::GameOver() {
    engine::SetActiveIfPresent(ballSelectionPanel, false);
    engine::SetActiveIfPresent(hud, false);
    engine::SetActiveIfPresent(matchStarting, false);
    UI_Manager::Show(panels::kMultiplayerPopup);
    if (MultiplayerUIManager* screens = MultiplayerUIManager::instance.get()) {
        // A draw goes to the player: 30 against 30 is not less, so PlayerWon is called.
        if (MyConstants::playerScore_Multiplayer < MyConstants::opponentScore_Multiplayer) screens->OpponentWon();
        else screens->PlayerWon();
    }
    game::play::playEffect(sounds::kLevelComplete);
}

void MultiplayerManager::ArcadeModeFunction() { engine::SetActiveIfPresent(arcadeModePanel, true); }

void MultiplayerManager::IsPlayTutorial(bool on) { engine::SetActiveIfPresent(tutorialPanel, on); }

// Puts the player's skin back on the shared material, which would otherwise keep the computer's
// look when a match is left during its turn.
void MultiplayerManager::QuitGame() { ApplyBallLook(playerBallTexture); }

// The argument is an index into the default catalogue, wrapped by its size: 7 with 5 skins gives
// 2. Without a material or with an empty catalogue the look is unchanged.
void MultiplayerManager::ApplyBallLook(int skin) {
    if (!ballMat) return;
    const auto& skins = game::play::BallSkins::Default().skins();
    if (skins.empty()) return;
    ballMat->mainTexture = skins[static_cast<std::size_t>(skin) % skins.size()].texture;
    // White, so that no earlier tint colours the texture.
    ballMat->color = glm::vec4(1.0f);
}

// opponentBallTextures holds skin indices, not textures, and serves both sides: the player gets
// the entry at index and the computer the next one, wrapping at the end. With 5 entries and index
// 4 the computer gets entry (4 + 1) % 5 = 0; with a single entry both look alike. The corrected
// index is saved, so the next match starts from it.
void MultiplayerManager::ChangeMaterial(int index) {
    const int n = static_cast<int>(opponentBallTextures.size());
    if (n == 0) return;
    // A stored index out of the catalogue is read as the first skin.
    if (index < 0 || index >= n) index = 0;
    engine().prefs().SetInt(MyConstants::currentBall_Multiplayer, index);
    playerBallTexture = opponentBallTextures[static_cast<std::size_t>(index)];
    opponentBallTexture = opponentBallTextures[static_cast<std::size_t>((index + 1) % n)];
    ApplyBallLook(MyConstants::isPlayerTurn ? playerBallTexture : opponentBallTexture);
}

// Each key is a string separate from the member it names: renaming a member such as
// instiatedLevelObject does not rename its key.
void MultiplayerManager::reflect(engine::Reflector<MultiplayerManager>& r) {
    r.field("mainCamera", &MultiplayerManager::mainCamera)
        .field("actionCamera", &MultiplayerManager::actionCamera)
        .field("playerCanSets", &MultiplayerManager::playerCanSets)
        .field("opponentCanSets", &MultiplayerManager::opponentCanSets)
        .field("canSetSpawnPosition", &MultiplayerManager::canSetSpawnPosition)
        .field("instiatedLevelObject", &MultiplayerManager::instiatedLevelObject)
        .field("playerBall", &MultiplayerManager::playerBall)
        .field("hud", &MultiplayerManager::hud)
        .field("ballSelectionPanel", &MultiplayerManager::ballSelectionPanel)
        .field("buyBallButton", &MultiplayerManager::buyBallButton)
        .field("playerTurn", &MultiplayerManager::playerTurn)
        .field("opponentTurn", &MultiplayerManager::opponentTurn)
        .field("playerScoreText", &MultiplayerManager::playerScoreText)
        .field("opponentScoreText", &MultiplayerManager::opponentScoreText)
        .field("opponentNameText", &MultiplayerManager::opponentNameText)
        .field("playerAvatar", &MultiplayerManager::playerAvatar)
        .field("opponentAvatar", &MultiplayerManager::opponentAvatar)
        .field("playerBallIcon", &MultiplayerManager::playerBallIcon)
        .field("opponentBallIcon", &MultiplayerManager::opponentBallIcon)
        .field("playerTurnImages", &MultiplayerManager::playerTurnImages)
        .field("opponentTurnImages", &MultiplayerManager::opponentTurnImages)
        .field("playerTimer", &MultiplayerManager::playerTimer)
        .field("opponentTimer", &MultiplayerManager::opponentTimer)
        .field("playerIndicator", &MultiplayerManager::playerIndicator)
        .field("opponentIndicator", &MultiplayerManager::opponentIndicator)
        .field("playerDisableImage", &MultiplayerManager::playerDisableImage)
        .field("opponentDisableImage", &MultiplayerManager::opponentDisableImage)
        .field("tutorialPanel", &MultiplayerManager::tutorialPanel)
        .field("arcadeModePanel", &MultiplayerManager::arcadeModePanel)
        .field("matchStarting", &MultiplayerManager::matchStarting)
        .field("playerBallTexture", &MultiplayerManager::playerBallTexture)
        .field("opponentBallTexture", &MultiplayerManager::opponentBallTexture)
        .field("opponentBallTextures", &MultiplayerManager::opponentBallTextures)
        .field("once", &MultiplayerManager::once)
        .method("CheckIsTurnChange", &MultiplayerManager::CheckIsTurnChange)
        .method("CheckTurn", &MultiplayerManager::CheckTurn)
        .method("UpdateScore", &MultiplayerManager::UpdateScore)
        .method("InstantiateLevelSetForPlayer", &MultiplayerManager::InstantiateLevelSetForPlayer)
        .method("InstantiateLevelSetForOpponent", &MultiplayerManager::InstantiateLevelSetForOpponent)
        .method("IsGameCompleted", &MultiplayerManager::IsGameCompleted)
        .method("GameOver", &MultiplayerManager::GameOver)
        .method("TimerFailed", &MultiplayerManager::TimerFailed)
        .method("RestartTimer", &MultiplayerManager::RestartTimer)
        .method("ArcadeModeFunction", &MultiplayerManager::ArcadeModeFunction)
        .method("IsPlayTutorial", &MultiplayerManager::IsPlayTutorial)
        .method("QuitGame", &MultiplayerManager::QuitGame)
        .method("ChangeMaterial", &MultiplayerManager::ChangeMaterial);
}
