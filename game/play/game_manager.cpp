/*
 * Runs a level from its delayed load to its result, and the buttons and panels around it. Throws
 * and hits change ballsleft and cannum; cannum at zero leads to winLevel(), while ballsleft at
 * zero lets Update() count down a grace time and then start the loss. Both results arrive through
 * named timers, so the flags isgameover, ismenushowed and isLevelComplete keep them from running
 * twice or over each other. Building is passed to LevelBuilder, and the head-up objects come from
 * GameplayManager.
 */
#include "game/play/game_manager.h"
#include "engine/object/reflector.h"
#include "game/core/shortcuts.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/mesh_renderer.h"
#include "engine/log/log.h"
#include "engine/object/world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "engine/ui/image.h"
#include "game/ads/ad_constants.h"
#include "game/ads/ad_controller.h"
#include "game/analytics/analytics_manager.h"
#include "game/core/reflected_call.h"
#include "game/core/haptic_feedback.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/run_state.h"
#include "game/core/scene_names.h"
#include "game/core/sound_manager.h"
#include "game/core/sound_names.h"
#include "game/core/ui_manager.h"
#include "game/core/coin_ledger.h"
#include "game/ui_anim/royal_collecting_controller.h"
#include "game/launcher/ball_launcher.h"
#include "game/launcher/gameplay_manager.h"
#include "game/launcher/side_collider_manager.h"
#include "game/play/filling_level_complete_bar.h"
#include "game/play/level_builder.h"
#include "game/play/reflected_call.h"
#include "game/play/swipe/flick_shoot.h"
#include "game/play/scenery/environment_sky.h"
#include "game/play/scenery/scenery_on_demand.h"
#include "game/play/weather.h"
#include "game/core/stored_values.h"

// These statics belong to no single GameManager, so the level number raised by NextButtonPressed()
// is still there for the Start() of the next scene's manager.
engine::Ref<GameManager> GameManager::ins;
int GameManager::currentLevelNumber = 0;
bool GameManager::isStop = true;
int GameManager::totalTarget = 0;
bool GameManager::isTutorial = false;

namespace {

// The constant exists for its initializer, which lists ResetStatics() for the run-state reset;
// nothing reads the value.
[[maybe_unused]] const bool kGameManagerRunStateListed = game::ListRunStateReset(&GameManager::ResetStatics);

// Animation clips of the head-up objects.
constexpr const char* kOptionButtonClip = "gameplayButton";
constexpr const char* kScoreBoardClip = "ScoreBoard";
constexpr const char* kButtonContainerClip = "buttonHandler";

constexpr const char* kRateUSKey = "RateUS";
constexpr float kTutorialLevelDelay = 0.2f;
constexpr int kTutorialPictures = 4;
// Pictures up to this index are hidden as the counter passes them. The one after it is hidden by
// the loop at the end of the tutorial.
constexpr int kLastCountedTutorialPicture = 2;
constexpr int kBonusLevelEvery = 6;
constexpr float kDestroyLevelDelay = 0.5f;
constexpr float kStartAfterResume = 0.6f;

using game::core::prefs;

// Read from the preferences on each call, so the change made by TutorialCompleted() counts from
// the next call on.
bool tutorialDone() { return prefs().GetString(MyConstants::kTutorialDoneKey) == MyConstants::kYes; }

using game::core::setActive;

bool isActive(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }

AdController* adController() { return AdController::instance.get(); }

// Callers set MyConstants::whichReward first, since that names what the video pays for. The ad
// state is changed even when no controller is there to show anything.
void showRewardedAd() {
    AdConstants::currentState = AdConstants::OnRewarded;
    if (AdController* ads = adController()) {
        ads->ShowAd(AdController::REWARDED);
    } else {
        engine::Log::warning("no ad controller: the rewarded video for '" + MyConstants::whichReward + "' cannot show");
    }
}

void showTutorialPicture(int index, bool on) {
    const auto& pictures = GameplayManager::Instance()->tutorialImages;
    // The index comes from the running tutorial counter, which can pass the end of the list; such
    // a number is ignored.
    if (index >= 0 && index < static_cast<int>(pictures.size())) setActive(pictures[index], on);
}

}  // namespace

// --- start -------------------------------------------------------------------------------------

void GameManager::OnEnable() {
    UI_Manager::Hide(panels::kBottomBarPanel);
    if (AdController* ads = adController()) ads->HideBannerAd(AdController::NATIVE);
    playSound(sounds::kChainDown);
    // The string is the timer's key. CancelInvoke() with the same name drops it, so the names used
    // with Invoke() and CancelInvoke() in this class have to match.
    Invoke("chain_up", kChainUpDelay, [this] { playSound(sounds::kChainUp); });
}

void GameManager::Start() {
    engine().clock().setTimeScale(1.0f);
    // Home and retry leave throwing unblocked; a new level must still wait for its start delay.
    isStop = true;
    // Start positions are taken before any throw; Revive() puts the balls back on them.
    if (ball1) ball1Pos = ball1->transform().position();
    if (ball2) ball2Pos = ball2->transform().position();
    if (ball3) ball3Pos = ball3->transform().position();
    if (ball4) ball4Pos = ball4->transform().position();
    // Aiming takes a while without a touch; the display must not dim meanwhile.
    engine().platform().SetScreenSleepAllowed(false);
    Invoke("loadlevel", kLoadLevelDelay, [this] { loadlevel(); });
    // Hit handlers reach the manager through ins, and the delayed loadlevel() above runs only
    // after this is set.
    ins = this;
    if (!prefs().HasKey(kRateUSKey)) prefs().SetString(kRateUSKey, "NO");
    writeNumber(levelNumberText, DisplayedLevelNumber(MyConstants::environmentActive, currentLevelNumber));
    // An object already wired to NVDM is kept; the search through the world is only the fallback.
    if (!NVDM) {
        if (HapticFeedback* haptics = engine().world().FindObjectOfType<HapticFeedback>()) NVDM = haptics->gameObject();
    }
    MyConstants::RsteUsOngameStart = false;
    applyRenderQuality();
}

void GameManager::OnDestroy() {
    engine().platform().SetScreenSleepAllowed(true);
    // The head-up bar outlives the level.
    if (GameplayManager* hud = GameplayManager::instance.get()) setActive(hud->dragBallHint, false);
}

int GameManager::DisplayedLevelNumber(const std::string& environment, int levelNumber) {
    // Daily levels show their number as stored, the others count from zero: number 4 reads 4 in
    // the daily environment and 5 elsewhere.
    return environment == MyConstants::kDailyReward ? levelNumber : levelNumber + 1;
}

float GameManager::RenderScaleForMemory(int systemMemoryMegabytes) {
    // Phones report a little less than their nominal size (a "3 GB" phone says 2.8 GB).
    const long gigabytes = std::lround(systemMemoryMegabytes / 1024.0);
    if (gigabytes <= 2) return 0.4f;
    if (gigabytes <= 4) return 0.5f;
    return 0.65f;
}

void GameManager::applyRenderQuality() {
    auto& quality = engine().renderQuality;
    quality.renderScale = RenderScaleForMemory(engine().platform().device.systemMemorySize);
    quality.supportsHDR = false;
}

// Looks on this object first and then in the whole world, anew on each call. The result can be
// null, so callers test it.
LevelBuilder* GameManager::levelBuilder() {
    LevelBuilder* builder = GetComponent<LevelBuilder>();
    if (!builder) builder = engine().world().FindObjectOfType<LevelBuilder>();
    if (!builder) engine::Log::warning("the level scene has no LevelBuilder: nothing is built");
    return builder;
}

void GameManager::loadlevel() {
    if (LevelBuilder* builder = levelBuilder()) builder->loadlevel();
}

// Each use defines a GameManager method that passes the call to the LevelBuilder method of the
// same name. Without a builder the call ends after the warning from levelBuilder().
#define TT_FORWARD_TO_BUILDER(name)                                   \
    void GameManager::name() {                                        \
        if (LevelBuilder* builder = levelBuilder()) builder->name(); \
    }
TT_FORWARD_TO_BUILDER(InstantiateFactoryLevels)
TT_FORWARD_TO_BUILDER(InstantiateShipyardLevels)
TT_FORWARD_TO_BUILDER(InstantiateTrainLevels)
TT_FORWARD_TO_BUILDER(InstantiateBeachLevels)
TT_FORWARD_TO_BUILDER(InstantiateDailyRewardLevels)
TT_FORWARD_TO_BUILDER(InstantiateTimerLevels)
TT_FORWARD_TO_BUILDER(InstantiateRandomMode)
TT_FORWARD_TO_BUILDER(InstantiateDangerLevels)
TT_FORWARD_TO_BUILDER(InstantiateFantasyLevels)
TT_FORWARD_TO_BUILDER(InstantiateTutorialLevels)
#undef TT_FORWARD_TO_BUILDER

// --- scenery and weather -----------------------------------------------------------------------

namespace {
// A scenery is built the first time it is shown.
void showScenery(const engine::Ref<engine::GameObject>& scenery, bool on) {
    // Build() is called on every show, ahead of SetActive(), so the content is requested before
    // the scenery comes on. Hiding a scenery builds nothing.
    if (!scenery) return;
    if (on)
        if (auto* lazy = scenery->GetComponent<SceneryOnDemand>()) lazy->Build();
    scenery->SetActive(on);
}
}  // namespace

void GameManager::selectEnvironment(const engine::Ref<engine::GameObject>& scenery) {
    // An unset scenery leaves the earlier choice in place. The chosen one is remembered because
    // setSlideAnimators() looks for the side slides on it.
    if (!scenery) return;
    showScenery(scenery, true);
    activeEnvironmentCopy = scenery;
    if (const auto* sky = scenery->GetComponent<EnvironmentSky>()) sky->Apply();
}

void GameManager::EnvironmentSelectionForFactory() { selectEnvironment(factoryEnvironment); }
void GameManager::EnvironmentSelectionForShipyard() { selectEnvironment(shipyardEnvironment); }
void GameManager::EnvironmentSelectionForTrain() { selectEnvironment(trainEnvironment); }
void GameManager::EnvironmentSelectionForBeach() { selectEnvironment(beachEnvironment); }

void GameManager::ParticlesSelection(const std::string& name) {
    const auto choice = game::play::chooseWeather(name, windforce.x);
    // Without a choice for this name, both particle objects stay as they are.
    if (!choice) return;
    setActive(rainParticles, choice->rainOn);
    setActive(leafParticles, choice->leavesOn);
    // Only one of the two systems is turned, the leaves or the rain, whichever the choice names.
    const engine::Ref<engine::GameObject>& turned = choice->turnsLeaves ? leafParticles : rainParticles;
    if (turned) turned->transform().setEulerAngles(choice->eulerDegrees);
}

void GameManager::startt() { isStop = false; }

// --- head-up count-up --------------------------------------------------------------------------

void GameManager::InvokeStart() {
    // Starts a chain of two count-ups: the targets run first, and their last call starts the
    // balls.
    InvokeRepeating("CalculateNumberOfTargets", kTargetsCountFirst, kTargetsCountPeriod,
                    [this] { CalculateNumberOfTargets(); });
}

void GameManager::CalculateNumberOfTargets() {
    // One step per call. With totalTarget 3 the first three calls write 1, 2 and 3; the fourth
    // stops the timer, sets counting back to 0 and starts the ball count. The reset matters
    // because both counts share that field.
    if (counting < totalTarget) {
        ++counting;
        writeNumber(targetLeftText, counting);
        return;
    }
    CancelInvoke("CalculateNumberOfTargets");
    counting = 0;
    InvokeRepeating("calculateTotalBalls", kBallsCountFirst, kBallsCountPeriod, [this] { calculateTotalBalls(); });
}

void GameManager::calculateTotalBalls() {
    // Measured against the current ballsleft on each call, not against the number at the start of
    // the count.
    if (counting < ballsleft) {
        ++counting;
        writeNumber(ballsLeftText, counting);
        return;
    }
    CancelInvoke("calculateTotalBalls");
    counting = 0;
}

// Writes the current numbers at once, without the count-up.
void GameManager::ResetText() {
    writeNumber(ballsLeftText, ballsleft);
    writeNumber(targetLeftText, cannum);
}

void GameManager::writeNumber(const engine::Ref<engine::ui::Text>& text, int value) {
    if (text) text->text = std::to_string(value);
}

// --- throws and targets ------------------------------------------------------------------------

void GameManager::reduceBalls() {
    // Starting from two balls, the first throw leaves 1 and switches the side slides on; the
    // second leaves 0, hides the head-up bar and sets the grace time that Update() counts down.
    --ballsleft;
    writeNumber(ballsLeftText, ballsleft);
    if (ballsleft <= 0) {
        UI_Manager::Hide(panels::kHudBar);
        checkgameovertimePadding = kGraceAfterLastThrow;
    }
    // The side slides close in on the last ball.
    setSlideAnimators(ballsleft <= 1);
}

void GameManager::removeBall() {
    // Differs from reduceBalls() in leaving the text, the head-up bar and the slides alone, and in
    // using its own grace time.
    --ballsleft;
    if (ballsleft <= 0) checkgameovertimePadding = kGraceAfterRemovedBall;
}

void GameManager::addBalls(int num) {
    ballsleft += num;
    // After a win the text stays as it is, although the count itself still grows.
    if (!isLevelComplete) writeNumber(ballsLeftText, ballsleft);
}

void GameManager::reduceCannum() {
    ++totalCansShooted;
    // Held at zero, so a target that falls after the win still adds to totalCansShooted but cannot
    // make the remaining number negative. It does reach winLevel() again, which handles the
    // repeat.
    if (cannum > 0) --cannum;
    writeNumber(targetLeftText, cannum);
    if (cannum <= 0) winLevel(true);
    afterTargetDown();
}

// Counts one hit as No targets. With 2 left and No = 3, cannum is held at 0 and the level is won,
// while totalCansShooted rises by the full 3. The false passed to winLevel() means that no next
// tutorial step is scheduled from here.
void GameManager::reducedCardNo(int No) {
    totalCansShooted += No;
    if (cannum > 0) cannum = std::max(cannum - No, 0);
    writeNumber(targetLeftText, cannum);
    if (cannum <= 0) winLevel(false);
    afterTargetDown();
}

void GameManager::afterTargetDown() {
    // The progress bar is left alone during the tutorial and in daily levels.
    if (!tutorialDone() || MyConstants::environmentActive == MyConstants::kDailyReward) return;
    if (FillingLevelCompleteBar* bar = FillingLevelCompleteBar::Instance.get()) bar->CalculateFillAmount();
}

void GameManager::winLevel(bool tutorialSteps) {
    // A can that bounces back into the fall line after the win counts again; the win of one
    // level object runs once, or a tutorial level would be skipped and the end screen doubled.
    if (temptable && wonLevel_ == temptable) {
        addBalls(1);
        return;
    }
    // Remembering the level object is what lets the test above tell a repeated win from the first
    // win of the next level.
    wonLevel_ = temptable;
    isLevelComplete = true;
    // A loss may already be waiting on its timer; it has to go before the win schedules its own
    // steps.
    dropPendingLoss();
    // After the tutorial, the full win shows the confetti, which menu() and GameOverPanel() take
    // as the sign to keep the fail screen away. During the tutorial there is no confetti, only the
    // step to the next level.
    if (tutorialDone()) {
        UI_Manager::Hide(panels::kPausePanel);
        UI_Manager::Hide(panels::kHudBar);
        setLaunchBallsActive(false);
        setActive(Confettie, true);
        UI_Manager::Hide(panels::kBallSelection);
        setActive(groundCollider, false);
        playSound(sounds::kCheer);
        Invoke("LevelCompleteFinal", kLevelCompleteDelay, [this] { LevelCompleteFinal(); });
    } else if (tutorialSteps) {
        if (tutorialCounter <= kLastCountedTutorialPicture) showTutorialPicture(tutorialCounter, false);
        Invoke("AlphaTrue", kTutorialNextDelay, [this] { AlphaTrue(); });
        setActive(GameplayManager::Instance()->handSprite, false);
    }
    // One ball more keeps the loss check quiet after the win; the text keeps its number.
    addBalls(1);
}

void GameManager::CancelGameOverEffect() {
    BallLauncher::Instance()->EnableBall();
    // Stops the loss while it still waits on the Gameover timer. CanGreenObject calls this after
    // adding its ball, so ballsleft is already raised when isgameover is cleared and Update()
    // looks again.
    CancelInvoke("Gameover");
    // Lets the loss be decided again if the balls run out once more.
    isgameover = false;
}

void GameManager::setSlideAnimators(bool on) {
    // No selected scenery, no SideColliderManager or an unset slide each simply mean there is
    // nothing to switch.
    if (!activeEnvironmentCopy) return;
    auto* slides = activeEnvironmentCopy->GetComponent<SideColliderManager>();
    if (!slides) return;
    for (const auto& slide : {slides->leftSlide, slides->rightSlide}) {
        if (!slide) continue;
        if (auto* animator = slide->GetComponent<engine::Animator>()) animator->setEnabled(on);
    }
}

void GameManager::ShowThroughableItem(bool shown) {
    // The two parents are always set to opposite states, so balls and throwable items do not show
    // together through this call.
    setActive(allBallParent, !shown);
    setActive(allThroughableItemParent, shown);
}

void GameManager::setLaunchBallsActive(bool on) {
    setActive(ball1, on);
    setActive(ball2, on);
    setActive(ball3, on);
    setActive(ball4, on);
}

// --- the loss decision -------------------------------------------------------------------------

void GameManager::Update() {
    showDragBallHint();
    // The countdown moves only while no ball is left and no loss is decided. A ball given back
    // during the grace time therefore stops it, and the next last ball sets a fresh value.
    if (ballsleft > 0 || isgameover) return;
    checkgameovertimePadding -= engine().clock().deltaTime();
    if (checkgameovertimePadding > 0.0f || ballsleft > 0) return;
    playSound(sounds::kOhNo);
    Invoke("Gameover", kGameoverDelay, [this] { Gameover(); });
    // Set now rather than in Gameover(), or every frame of the delay would play the sound and
    // start another timer.
    isgameover = true;
}

void GameManager::showDragBallHint() {
    engine::GameObject* hint = GameplayManager::Instance()->dragBallHint.get();
    if (!hint) return;
    // Looked up until found and then kept, since this runs every frame.
    if (!flick_) flick_ = GetComponent<FlickShoot>();
    const FlickShoot* flick = flick_.get();
    const engine::GameObject* ready = flick ? flick->readyBall() : nullptr;
    const bool tableBall = isActive(ball1) || isActive(ball2) || isActive(ball3) || isActive(ball4);
    const bool playing = ballsleft > 0 && !isLevelComplete && !isgameover;
    // Called in every frame with a hint object, also while the line is hidden, because update()
    // adds up the frame times itself. Without a FlickShoot the line stays off.
    const bool show = dragBallHint_.update(engine().clock().deltaTime(), ready && ready->activeInHierarchy(),
                                           tableBall, playing && flick);
    hint->SetActive(show);
}

// The coroutine's handle is kept so that dropPendingLoss() can stop the wait.
void GameManager::Gameover() { menuWait_ = StartCoroutine(waitThenMenu()); }

// The last target can fall after the last ball was counted lost: the win voids that loss, or a
// tutorial's win (which has no confetti to guard it) would get the fail screen over its own.
void GameManager::dropPendingLoss() {
    // Once menu() has run there is nothing left to call off. Before that the loss waits in one of
    // two places, the Gameover timer or the coroutine it starts, so both are stopped.
    if (!isgameover || ismenushowed) return;
    CancelInvoke("Gameover");
    if (menuWait_ > 0) StopCoroutine(menuWait_);
    menuWait_ = 0;
    isgameover = false;
}

engine::Coroutine GameManager::waitThenMenu() {
    co_await engine::WaitForSeconds{kMenuDelay};
    menu();
}

void GameManager::menu() {
    if (ismenushowed) return;
    // Set before the confetti test, so a call that gives way to the win also blocks later ones
    // until Revive() or restart() clears the flag.
    ismenushowed = true;
    // A win that came in the meantime keeps its own screen.
    if (isActive(Confettie)) return;
    UI_Manager::Hide(panels::kPausePanel);
    UI_Manager::Show(panels::kLevelFail);
    game::play::callOnFirst("levelFailed", "SkipLevelButton");
    setActive(groundCollider, false);
    setActive(Confettie, false);
    MyConstants::SetUserRatedPref(MyConstants::kRateUsKey, "fail");
    playSound(sounds::kLevelFailed);
    // Hidden again in DangerMode, or an earlier loss of the run would leave it up.
    setActive(GameplayManager::Instance()->reviveButtonOnLevelFailed,
              MyConstants::environmentActive != MyConstants::kDangerMode);
    // Analytics gets the level number counted from one, hence the + 1.
    AnalyticsManager::Instance()->LevelsAnalytics(MyConstants::environmentActive, currentLevelNumber + 1,
                                                  AnalyticsManager::lost);
}

void GameManager::GameOverPanel() {
    // Unlike menu(), this hides the balls and the head-up bar before it looks for confetti, and it
    // neither reads nor sets ismenushowed.
    UI_Manager::Hide(panels::kPausePanel);
    setLaunchBallsActive(false);
    UI_Manager::Hide(panels::kHudBar);
    if (isActive(Confettie)) return;
    UI_Manager::Show(panels::kLevelFail);
    setActive(groundCollider, false);
    setActive(Confettie, false);
    // Hidden again in DangerMode, or an earlier loss of the run would leave it up.
    setActive(GameplayManager::Instance()->reviveButtonOnLevelFailed,
              MyConstants::environmentActive != MyConstants::kDangerMode);
    AnalyticsManager::Instance()->LevelsAnalytics(MyConstants::environmentActive, currentLevelNumber + 1,
                                                  AnalyticsManager::lost);
}

// --- the win -----------------------------------------------------------------------------------

void GameManager::LevelCompleteFinal() {
    UI_Manager::Hide(panels::kPausePanel);
    isStop = true;
    SendLevelEndAnalytics();
    isLevelComplete = true;
    GameplayManager* hud = GameplayManager::Instance();

    // The preference goes from 0 to 1 on the first daily win, so a later one takes the ordinary
    // path below. The early return also leaves the level object and MyConstants::isGameOver
    // untouched.
    const bool firstDailyWin = prefs().GetInt(MyConstants::dailyLevelPref) == 0 &&
                               MyConstants::environmentActive == MyConstants::kDailyReward;
    if (firstDailyWin) {
        prefs().SetInt(MyConstants::dailyLevelPref, 1);
        game::AddToStoredCounter(prefs(), MyConstants::kDailyLevelCounterKey, 1);
        UI_Manager::Hide(panels::kPausePanel);
        UI_Manager::Show(panels::kLevelCompleteDaily);
        setActive(hud->alphaPanel, false);
        playSound(sounds::kCheer);
        return;
    }

    UI_Manager::Hide(panels::kPausePanel);
    // `once` lets the win screen open a single time for this manager, and an open fail screen
    // keeps it closed.
    if (!UI_Manager::IsOpen(panels::kLevelFail) && once) {
        once = false;
        // The screen books the win when it opens (its screen file gives it its controller).
        engine::GameObject* screen = UI_Manager::Find(panels::kLevelComplete);
        // A bonus level left without its way back leaves the screen moved away.
        if (screen) screen->transform().setLocalScale(glm::vec3(1.0f));
        UI_Manager::Show(panels::kLevelComplete);
        PlayButtonAnimationOnHud(true);
        PlayButtonAnimationOnHudContainer(false);
        setActive(hud->alphaPanel, false);
        AnalyticsManager::Instance()->FTF_Event_FirebaseAnalytics(AnalyticsManager::Summary_Menu);
    }
    // Has to follow the container animation: played backwards, that call sets isGameOver to true,
    // and this line takes it back.
    MyConstants::isGameOver = false;
    if (temptable) engine::Destroy(temptable.get(), kDestroyLevelDelay);
}

void GameManager::GiveSomeRewardToUsers() {
    MyConstants::SetLevelCompleteCounter(MyConstants::levelCompleteCounterPref, 1);
    // The counter is reset to 0 and then raised to 1 in the same call. Five more calls bring it to
    // 6 and the sixth makes the offer again, so offers come every six calls.
    if (MyConstants::levelCounter == kBonusLevelEvery) {
        // The bonus offer takes over the screen: its pending steps must not come back over it.
        game::play::callOnFirst("LevelComplete", "CancelInvokeFunction");
        MyConstants::levelCounter = 0;
        UI_Manager::Show(panels::kBonusLevel);
    }
    ++MyConstants::levelCounter;
}

// --- the bonus level ---------------------------------------------------------------------------

namespace {
// The spelling has to match the clip's own name, because playClip() returns without a word when
// HasClip() finds nothing.
constexpr const char* kLevelCompletePopupClip = "LevelCOmpletePopup";
constexpr int kBonusCoins = 20;
}  // namespace

// Goes through showScenery(), so switching on also asks a scenery to build itself if it has a
// SceneryOnDemand.
void GameManager::setSceneriesActive(bool on) {
    showScenery(factoryEnvironment, on);
    showScenery(shipyardEnvironment, on);
    showScenery(trainEnvironment, on);
}

void GameManager::GaveBonusLevelRewardToUser() {
    setSceneriesActive(false);
    setLaunchBallsActive(false);
    UI_Manager::Hide(panels::kBallSelection);
    UI_Manager::Hide(panels::kBonusLevelWatchAd);
    UI_Manager::Show(panels::kBonusLevelTapToShoot);
    setActive(GameplayManager::Instance()->bonusLevelGameObject, true);
    // Played forward here on the level complete screen; LevelCompletePanel() plays the same clip
    // backwards to undo it.
    playClip(UI_Manager::Find(panels::kLevelComplete), kLevelCompletePopupClip, true);
    if (AdController* ads = adController()) ads->HideBannerAd(AdController::NATIVE);
}

void GameManager::BonusLevelRewardedCoins() {
    // The multiplier scales the fixed amount: with rewardXCoins at 2 the ledger is changed by 40.
    CoinLedger::Change(CoinLedger::kBonusLevel, kBonusCoins * MyConstants::rewardXCoins);
    UI_Manager::Show(panels::kBonusLevelGaveReward);
}

void GameManager::LevelCompletePanel() {
    UI_Manager::Hide(panels::kBonusLevel);
    UI_Manager::Hide(panels::kBonusLevelGaveReward);
    playClip(UI_Manager::Find(panels::kLevelComplete), kLevelCompletePopupClip, false);
    // Brings back the native banner that GaveBonusLevelRewardToUser() hid.
    if (AdController* ads = adController()) ads->ShowBannerAd(AdController::NATIVE, false);
}

void GameManager::DeactivateBonusLevel() {
    // Reverses the scenery and bonus object switches of GaveBonusLevelRewardToUser(); the launch
    // balls it hid stay hidden.
    setSceneriesActive(true);
    setActive(GameplayManager::Instance()->bonusLevelGameObject, false);
    UI_Manager::Hide(panels::kBonusLevelWatchAd);
    UI_Manager::Hide(panels::kBonusLevelGaveReward);
}

void GameManager::SendLevelStartAnalytics() {
    // The limit is compared with the number counted from zero, while the event carries the number
    // counted from one. SendLevelEndAnalytics() splits in the same way.
    const auto state = currentLevelNumber < kHighLevelFrom ? AnalyticsManager::LEVEL_STARTED
                                                           : AnalyticsManager::HIGH_LEVEL_STARTED;
    AnalyticsManager::Instance()->LevelStatus(state, currentLevelNumber + 1);
}

void GameManager::SendLevelEndAnalytics() {
    const auto state =
        currentLevelNumber < kHighLevelFrom ? AnalyticsManager::LEVEL_ENDED : AnalyticsManager::HIGH_LEVEL_ENDED;
    AnalyticsManager::Instance()->LevelStatus(state, currentLevelNumber + 1);
}

// --- revive ------------------------------------------------------------------------------------

void GameManager::WatchAdToGetBalls(const std::string&) {
    MyConstants::whichReward = "Revive";
    showRewardedAd();
}

void GameManager::WatchRewardedAd(const std::string& str) {
    MyConstants::whichReward = str;
    showRewardedAd();
}

void GameManager::Revive() {
    UI_Manager::Show(panels::kHudBar);
    // Both flags have to be cleared, or Update() would not decide another loss and menu() would
    // return at once.
    ismenushowed = false;
    isgameover = false;
    UI_Manager::Hide(panels::kLevelFail);
    ballsleft = kReviveBalls;
    const engine::Ref<engine::GameObject> balls[] = {ball1, ball2, ball3, ball4};
    // Same order as the balls above, since the loop pairs the two arrays by index.
    const glm::vec3 starts[] = {ball1Pos, ball2Pos, ball3Pos, ball4Pos};
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* ball = balls[i].get();
        if (!ball) continue;
        ball->SetActive(true);
        // Activating the object does not switch its components back on, so the renderer and the
        // collider are enabled one by one.
        if (auto* renderer = ball->GetComponent<engine::MeshRenderer>()) renderer->setEnabled(true);
        if (auto* collider = ball->GetComponent<engine::SphereCollider>()) collider->setEnabled(true);
        if (auto* launcher = ball->GetComponent<BallLauncher>()) launcher->ShootAble();
        ball->transform().setPosition(starts[i]);
    }
    // The slides go still again until reduceBalls() gets down to the last ball.
    setSlideAnimators(false);
    writeNumber(ballsLeftText, kReviveBalls);
    BallLauncher::Instance()->EnableBall();
    // menu() and GameOverPanel() switch the ground collider off for the fail screen, so play needs
    // it back.
    setActive(groundCollider, true);
}

// Resets only the loss flags and the ball count and closes the fail screen. It neither reloads the
// level nor puts the balls back, as Revive() does.
void GameManager::restart() {
    ismenushowed = false;
    isgameover = false;
    ballsleft = kRestartBalls;
    UI_Manager::Hide(panels::kLevelFail);
}

// --- tutorial ----------------------------------------------------------------------------------

void GameManager::AlphaTrue() {
    if (temptable) engine::Destroy(temptable.get());
    // The counter still names the level just finished; it is raised only when the timer below
    // fires.
    if (tutorialCounter < LevelBuilder::TutorialLevelCount()) setActive(GameplayManager::Instance()->alphaPanel, true);
    Invoke("InstantiateNextLevelPrefabForTutorial", kTutorialLevelDelay,
           [this] { InstantiateNextLevelPrefabForTutorial(); });
}

void GameManager::InstantiateNextLevelPrefabForTutorial() {
    ++tutorialCounter;
    if (tutorialCounter <= kLastCountedTutorialPicture) showTutorialPicture(tutorialCounter, false);
    // With three tutorial levels, raising the counter from 1 to 2 builds another level, and
    // raising it from 2 to 3 ends the tutorial.
    if (tutorialCounter != LevelBuilder::TutorialLevelCount()) {
        if (LevelBuilder* builder = engine().world().FindObjectOfType<LevelBuilder>())
            builder->InstantiateTutorialLevels();
        return;
    }
    TutorialCompleted();
    GameplayManager* hud = GameplayManager::Instance();
    setActive(hud->handSprite, false);
    for (int i = 0; i < kTutorialPictures; ++i) showTutorialPicture(i, false);
    UI_Manager::Show(panels::kTennisBallPanel);
    UI_Manager::Show(panels::kLevelCompleteTutorial);
    setActive(hud->alphaPanel, false);
    AnalyticsManager::Instance()->FTF_Event_FirebaseAnalytics(AnalyticsManager::Tutorial_Ended);
}

void GameManager::TutorialCompleted() {
    const std::string& key = MyConstants::currentLevelManagerStr;
    const int progress = prefs().GetInt(key);
    // Progress moves only when the level played is the furthest one reached. With stored progress
    // 1 and level 0 it becomes 2; with stored progress 5 and level 0 it stays, and it never passes
    // totalLevels.
    if (progress == currentLevelNumber + 1 && progress < MyConstants::totalLevels) prefs().SetInt(key, progress + 1);
    // From here on tutorialDone() is true, so later wins take the full path in winLevel().
    prefs().SetString(MyConstants::kTutorialDoneKey, MyConstants::kYes);
}

void GameManager::TutorialOkButtonPressed() {
    MyConstants::commingFromTutorial = true;
    UI_Manager::SwitchScene(scenes::kMainIndex);
}

// --- pause and resume --------------------------------------------------------------------------

void GameManager::playClip(engine::GameObject* holder, const char* clip, bool forward) {
    if (!holder) return;
    auto* animation = holder->GetComponent<engine::Animation>();
    // An object without the Animation or the clip is left alone, so callers need not check for
    // either.
    if (!animation || !animation->HasClip(clip)) return;
    engine::AnimationState& state = (*animation)[clip];
    state.speed = forward ? 1.0f : -1.0f;
    // Backwards starts from the clip's end.
    state.time = forward ? 0.0f : state.length();
    animation->Play(clip);
}

void GameManager::PlayButtonAnimationOnHud(bool isForward) {
    GameplayManager* hud = GameplayManager::Instance();
    engine::GameObject* option = hud->optionButton ? hud->optionButton->gameObject() : nullptr;
    playClip(option, kOptionButtonClip, isForward);
    playClip(hud3D.get(), kScoreBoardClip, isForward);
    // Backwards ends here with a delayed chain sound. Only the forward run makes the option button
    // usable, switches off the bar's background image and shows the ball selection button.
    if (!isForward) {
        Invoke("chain_down", kChainDownAfterHud, [this] { playSound(sounds::kChainDown); });
        return;
    }
    if (hud->optionButton) hud->optionButton->interactable = true;
    if (hud->hudBG) {
        if (auto* image = hud->hudBG->GetComponent<engine::ui::Image>()) image->setEnabled(false);
    }
    setActive(hud->ballSelectionButton, true);
    playSound(sounds::kChainUp);
}

// The flag at the end is set whether or not the container and its clip were found.
void GameManager::PlayButtonAnimationOnHudContainer(bool isForward) {
    GameplayManager* hud = GameplayManager::Instance();
    playClip(hud->buttonContainerHud ? hud->buttonContainerHud->gameObject() : nullptr, kButtonContainerClip,
             isForward);
    // Throwing is blocked while the pause buttons are out.
    MyConstants::isGameOver = !isForward;
}

void GameManager::PauseButtonPressed() {
    MyConstants::isGameOver = false;
    // Blocks at once, while ResumeButtonPressed() clears isStop only after a delay, through
    // startt().
    isStop = true;
}

void GameManager::ResumeButtonPressed() {
    MyConstants::isGameOver = true;
    Invoke("startt", kStartAfterResume, [this] { startt(); });
}

// --- navigation --------------------------------------------------------------------------------

void GameManager::RestartButtonPressed() {
    Invoke("startt", kStartAfterResume, [this] { startt(); });
    if (temptable) engine::Destroy(temptable.get());
    UI_Manager::Show(panels::kHudBar);
    // currentLevelNumber is left unchanged, so the scene loaded below starts with the same level.
    Invoke("loadlevel", kLoadLevelDelay, [this] { loadlevel(); });
    UI_Manager::Hide(panels::kLevelComplete);
    UI_Manager::Show(panels::kLoading);
    UI_Manager::Hide(panels::kLevelFail);
    UI_Manager::SwitchScene(scenes::kGameplayIndex);
}

void GameManager::NextButtonPressed() {
    // Raised before the scene switch, because the next scene's Start() reads it.
    ++currentLevelNumber;
    MyConstants::isGameOver = true;
    UI_Manager::Show(panels::kHudBar);
    UI_Manager::Hide(panels::kLevelComplete);
    UI_Manager::Show(panels::kLoading);
    AnalyticsManager::Instance()->FTF_Event_FirebaseAnalytics(AnalyticsManager::Next_ButtonPressed);
    UI_Manager::SwitchScene(scenes::kGameplayIndex);
    // Tested after the increase and counted from zero, so these are the levels shown to the player
    // as 4, 7 and 8.
    const bool audioAdLevel = currentLevelNumber == 3 || currentLevelNumber == 6 || currentLevelNumber == 7;
    if (MyConstants::environmentActive == MyConstants::kFactory && audioAdLevel)
        game::play::callOnFirst("AudioMobManager", "RequestAndPlayAudioMobAd");
}

void GameManager::goHome() {
    // The home buttons share these steps before they switch scenes, so a changed time scale is not
    // carried into the main scene.
    engine().clock().setTimeScale(1.0f);
    isStop = false;
    MyConstants::isGameOver = true;
}

void GameManager::HomeButtonPressed() {
    goHome();
    UI_Manager::Show(panels::kHudBar);
    UI_Manager::Hide(panels::kLevelComplete);
    UI_Manager::Show(panels::kMainMenu);
    MyConstants::RsteUsOngameStart = false;
    UI_Manager::SwitchScene(scenes::kMainIndex);
    // The ad state is set before ShowAd(), as in showRewardedAd(). The other two home buttons show
    // no interstitial.
    AdConstants::currentState = AdConstants::OnGameOver;
    if (AdController* ads = adController()) ads->ShowAd(AdController::INTERSTITIAL);
}

void GameManager::HomeButtonPressedOnDailyLevel() {
    goHome();
    UI_Manager::Hide(panels::kLevelCompleteDaily);
    UI_Manager::Show(panels::kMainMenu);
    MyConstants::RsteUsOngameStart = false;
    UI_Manager::SwitchScene(scenes::kMainIndex);
}

void GameManager::HomeButtonPressedOnTutorialEnd() {
    goHome();
    MyConstants::RsteUsOngameStart = false;
    UI_Manager::Show(panels::kHudBar);
    UI_Manager::Hide(panels::kLevelComplete);
    UI_Manager::Show(panels::kMainMenu);
    AnalyticsManager::Instance()->FTF_Event_FirebaseAnalytics(AnalyticsManager::Main_Menu);
    UI_Manager::SwitchScene(scenes::kMainIndex);
}

void GameManager::PlayMultiplayerMode() {
    // The request is kept in MyConstants rather than in this object, so it does not depend on the
    // manager outliving the scene switch. The spinner, scratcher and leaderboard methods below
    // work the same way with their own flags.
    MyConstants::enableMultiplayerMatchDialogue = true;
    playMusic(sounds::kMainMenuMusic);
    UI_Manager::SwitchScene(scenes::kMainIndex);
    UI_Manager::Show(panels::kLoading);
}

void GameManager::PlaySpinnerMode() {
    MyConstants::enableSpinnerDialogue = true;
    playMusic(sounds::kMainMenuMusic);
    UI_Manager::SwitchScene(scenes::kMainIndex);
}

void GameManager::PlayScratcherMode() {
    MyConstants::enableScratcherDialogue = true;
    playMusic(sounds::kMainMenuMusic);
    UI_Manager::SwitchScene(scenes::kMainIndex);
}

void GameManager::PlayLeaderboardMode() {
    MyConstants::enableLeaderBoardDialogue = true;
    playMusic(sounds::kMainMenuMusic);
    UI_Manager::SwitchScene(scenes::kMainIndex);
}

// Sets only the flag; music and scene stay as they are, unlike PlayMultiplayerMode().
void GameManager::PlayMultiplayerModeButtonPressed() { MyConstants::enableMultiplayerMatchDialogue = true; }

void GameManager::GaveSkipButtonRewardToUser() {
    // Booked before NextButtonPressed() raises the level number and leaves the scene.
    MyConstants::SetTotalScore(MyConstants::currentLevelManagerStr, 1);
    NextButtonPressed();
}

void GameManager::PlayCoinsAnimation(engine::GameObject* end, engine::GameObject* pop) {
    RoyalCollectingController::Play(pop, end, kCoinsAnimationIcons);
}

// The shop sits in the economy folder above this one; it is reached by name, open or not.
void GameManager::SetMaterialOfBall(int id) {
    // The arguments travel as a JSON array, here with the id as its single entry. A false result
    // means that the call did not go through.
    if (!game::core::callOn(game::core::firstInstance("ItemSelectionManager"), "ChangeTexture", nlohmann::json::array({id})))
        engine::Log::warning("no ball shop: ball " + std::to_string(id) + " is not put in use");
}

void GameManager::playSound(const char* name) { SoundManager::Instance()->PlaySound(name); }

void GameManager::playMusic(const char* name) { SoundManager::Instance()->PlayMusic(name); }

// --- statics and reflection --------------------------------------------------------------------

void GameManager::ResetStatics() {
    ins.reset();
    currentLevelNumber = 0;
    isStop = true;
    totalTarget = 0;
    isTutorial = false;
}

// Statics belong to no instance, so they are registered by class name here, apart from the
// instance members in reflect().
void GameManager::RegisterStatics() {
    engine::StaticRegistry::instance().add("GameManager", [](engine::StaticReflector& r) {
        r.field("ins", &GameManager::ins)
            .field("currentLevelNumber", &GameManager::currentLevelNumber)
            .field("isStop", &GameManager::isStop)
            .field("totalTarget", &GameManager::totalTarget)
            .field("isTutorial", &GameManager::isTutorial)
            .method("RenderScaleForMemory", &GameManager::RenderScaleForMemory);
    });
}

// The strings are the names by which members are reached through reflection, so renaming one
// breaks whatever uses the old name. The working state in wonLevel_, menuWait_, flick_ and
// dragBallHint_ is not listed and stays out of reach that way.
void GameManager::reflect(engine::Reflector<GameManager>& r) {
    r.field("ballsleft", &GameManager::ballsleft)
        .field("cannum", &GameManager::cannum)
        .field("totalCansShooted", &GameManager::totalCansShooted)
        .field("checkgameovertimePadding", &GameManager::checkgameovertimePadding)
        .field("isgameover", &GameManager::isgameover)
        .field("ismenushowed", &GameManager::ismenushowed)
        .field("isLevelComplete", &GameManager::isLevelComplete)
        .field("once", &GameManager::once)
        .field("counting", &GameManager::counting)
        .field("windforce", &GameManager::windforce)
        .field("tutorialCounter", &GameManager::tutorialCounter)
        .field("temptable", &GameManager::temptable)
        .field("ballsLeftText", &GameManager::ballsLeftText)
        .field("targetLeftText", &GameManager::targetLeftText)
        .field("levelNumberText", &GameManager::levelNumberText)
        .field("groundCollider", &GameManager::groundCollider)
        .field("Confettie", &GameManager::Confettie)
        .field("parachuteParticles", &GameManager::parachuteParticles)
        .field("targetParticles", &GameManager::targetParticles)
        .field("NVDM", &GameManager::NVDM)
        .field("hud3D", &GameManager::hud3D)
        .field("allBallParent", &GameManager::allBallParent)
        .field("allThroughableItemParent", &GameManager::allThroughableItemParent)
        .field("ball1", &GameManager::ball1)
        .field("ball2", &GameManager::ball2)
        .field("ball3", &GameManager::ball3)
        .field("ball4", &GameManager::ball4)
        .field("ball1Pos", &GameManager::ball1Pos)
        .field("ball2Pos", &GameManager::ball2Pos)
        .field("ball3Pos", &GameManager::ball3Pos)
        .field("ball4Pos", &GameManager::ball4Pos)
        .field("factoryEnvironment", &GameManager::factoryEnvironment)
        .field("shipyardEnvironment", &GameManager::shipyardEnvironment)
        .field("trainEnvironment", &GameManager::trainEnvironment)
        .field("beachEnvironment", &GameManager::beachEnvironment)
        .field("rainParticles", &GameManager::rainParticles)
        .field("leafParticles", &GameManager::leafParticles)
        .field("activeEnvironmentCopy", &GameManager::activeEnvironmentCopy)
        .method("reduceBalls", &GameManager::reduceBalls)
        .method("reduceCannum", &GameManager::reduceCannum)
        .method("reducedCardNo", &GameManager::reducedCardNo)
        .method("addBalls", &GameManager::addBalls)
        .method("removeBall", &GameManager::removeBall)
        .method("CancelGameOverEffect", &GameManager::CancelGameOverEffect)
        .method("InvokeStart", &GameManager::InvokeStart)
        .method("ResetText", &GameManager::ResetText)
        .method("PlayButtonAnimationOnHud", &GameManager::PlayButtonAnimationOnHud)
        .method("PlayButtonAnimationOnHudContainer", &GameManager::PlayButtonAnimationOnHudContainer)
        .method("ShowThroughableItem", &GameManager::ShowThroughableItem)
        .method("startt", &GameManager::startt)
        .method("SetMaterialOfBall", &GameManager::SetMaterialOfBall)
        .method("loadlevel", &GameManager::loadlevel)
        .method("InstantiateFactoryLevels", &GameManager::InstantiateFactoryLevels)
        .method("InstantiateShipyardLevels", &GameManager::InstantiateShipyardLevels)
        .method("InstantiateTrainLevels", &GameManager::InstantiateTrainLevels)
        .method("InstantiateBeachLevels", &GameManager::InstantiateBeachLevels)
        .method("InstantiateDailyRewardLevels", &GameManager::InstantiateDailyRewardLevels)
        .method("InstantiateTimerLevels", &GameManager::InstantiateTimerLevels)
        .method("InstantiateRandomMode", &GameManager::InstantiateRandomMode)
        .method("InstantiateDangerLevels", &GameManager::InstantiateDangerLevels)
        .method("InstantiateFantasyLevels", &GameManager::InstantiateFantasyLevels)
        .method("InstantiateTutorialLevels", &GameManager::InstantiateTutorialLevels)
        .method("EnvironmentSelectionForFactory", &GameManager::EnvironmentSelectionForFactory)
        .method("EnvironmentSelectionForShipyard", &GameManager::EnvironmentSelectionForShipyard)
        .method("EnvironmentSelectionForTrain", &GameManager::EnvironmentSelectionForTrain)
        .method("EnvironmentSelectionForBeach", &GameManager::EnvironmentSelectionForBeach)
        .method("ParticlesSelection", &GameManager::ParticlesSelection)
        .method("GaveBonusLevelRewardToUser", &GameManager::GaveBonusLevelRewardToUser)
        .method("BonusLevelRewardedCoins", &GameManager::BonusLevelRewardedCoins)
        .method("LevelCompletePanel", &GameManager::LevelCompletePanel)
        .method("DeactivateBonusLevel", &GameManager::DeactivateBonusLevel)
        .method("LevelCompleteFinal", &GameManager::LevelCompleteFinal)
        .method("GiveSomeRewardToUsers", &GameManager::GiveSomeRewardToUsers)
        .method("GameOverPanel", &GameManager::GameOverPanel)
        .method("Gameover", &GameManager::Gameover)
        .method("menu", &GameManager::menu)
        .method("Revive", &GameManager::Revive)
        .method("WatchAdToGetBalls", &GameManager::WatchAdToGetBalls)
        .method("WatchRewardedAd", &GameManager::WatchRewardedAd)
        .method("AlphaTrue", &GameManager::AlphaTrue)
        .method("InstantiateNextLevelPrefabForTutorial", &GameManager::InstantiateNextLevelPrefabForTutorial)
        .method("TutorialCompleted", &GameManager::TutorialCompleted)
        .method("TutorialOkButtonPressed", &GameManager::TutorialOkButtonPressed)
        .method("restart", &GameManager::restart)
        .method("RestartButtonPressed", &GameManager::RestartButtonPressed)
        .method("NextButtonPressed", &GameManager::NextButtonPressed)
        .method("HomeButtonPressed", &GameManager::HomeButtonPressed)
        .method("HomeButtonPressedOnDailyLevel", &GameManager::HomeButtonPressedOnDailyLevel)
        .method("HomeButtonPressedOnTutorialEnd", &GameManager::HomeButtonPressedOnTutorialEnd)
        .method("PauseButtonPressed", &GameManager::PauseButtonPressed)
        .method("ResumeButtonPressed", &GameManager::ResumeButtonPressed)
        .method("PlayMultiplayerMode", &GameManager::PlayMultiplayerMode)
        .method("PlaySpinnerMode", &GameManager::PlaySpinnerMode)
        .method("PlayScratcherMode", &GameManager::PlayScratcherMode)
        .method("PlayLeaderboardMode", &GameManager::PlayLeaderboardMode)
        .method("PlayMultiplayerModeButtonPressed", &GameManager::PlayMultiplayerModeButtonPressed)
        .method("GaveSkipButtonRewardToUser", &GameManager::GaveSkipButtonRewardToUser);
}
