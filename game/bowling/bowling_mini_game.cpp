/*
 * Plays one bonus roll from the tap to the payout. The tap stops the knob, turns its x into a
 * multiplier and makes that pair of walls heavy; after a delay the ball is pushed, and WallReached
 * pays. The multiplier travels between these steps in the shared MyConstants::rewardXCoins. The
 * tapped and rewardPaid flags let the tap and the payout each happen once, until NewRound clears
 * them. Enabling the component swaps the level's camera and HUD bar for the lane's view, and
 * disabling it swaps them back.
 */
#include "game/bowling/bowling_mini_game.h"

#include <cmath>

#include "engine/camera/camera.h"
#include "engine/object/reflector.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/engine.h"
#include "game/ads/ad_controller.h"
#include "game/bowling/nob_slider.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/sound_names.h"
#include "game/core/ui_manager.h"
#include "game/ui_anim/royal_collecting_controller.h"
#include "game/launcher/camera_follow.h"
#include "game/play/game_manager.h"
#include "game/play/play_feedback.h"

// Set by Start and OnEnable and cleared by OnDestroy, so it is null before the first of them runs.
engine::Ref<BowlingMiniGame> BowlingMiniGame::instance;

namespace {

// Weight is what makes a wall hold: the pair gets a mass of 900000 and is otherwise left as it
// was. A missing wall or one without a Rigidbody is passed over.
void makeHeavy(const engine::Ref<engine::GameObject>& wall) {
    if (!wall) return;
    if (auto* body = wall->GetComponent<engine::Rigidbody>()) body->setMass(BowlingMiniGame::kHeavyWallMass);
}

}  // namespace

// The bands are whole numbers that touch, so dropping the fraction first leaves no gap between
// them: 31.9 becomes 31 and gives 5, 32.0 gives 4. Because the cut is toward zero, -32.5 becomes
// -32 and still gives 5, while 32.5 becomes 32 and gives 4.
int BowlingMiniGame::MultiplierAt(float knobX) {
    // Toward zero, as a cast drops the fraction.
    const int k = static_cast<int>(std::trunc(knobX));
    if (k >= -32 && k <= 31) return 5;
    if ((k >= -98 && k <= -33) || (k >= 32 && k <= 97)) return 4;
    if ((k >= -164 && k <= -99) || (k >= 98 && k <= 163)) return 3;
    if ((k >= -200 && k <= -165) || (k >= 164 && k <= 199)) return 2;
    return 0;
}

// Goes through the panel and not through instance. The result is null when the panel is not found
// or does not carry this component, so callers must test it.
BowlingMiniGame* BowlingMiniGame::OnScreen() {
    engine::GameObject* panel = UI_Manager::Find(panels::kBonusLevelTapToShoot);
    return panel ? panel->GetComponent<BowlingMiniGame>() : nullptr;
}

void BowlingMiniGame::NewRound() {
    tapped = false;
    rewardPaid = false;
    // Only the reference is dropped; the rolled ball itself hangs under the lane, where Shoot put
    // it.
    ball = nullptr;
    engine::SetActiveIfPresent(confettie, false);
    engine::SetActiveIfPresent(bombParticle, false);
    engine::SetActiveIfPresent(tapButton, true);
    if (rewardedCoins) rewardedCoins->text = "?";
    // NobSlider keeps its phase while stopped, so the knob moves on from where the last tap left
    // it.
    if (nobSlider)
        if (auto* slide = nobSlider->GetComponent<NobSlider>()) slide->playing = true;
}

void BowlingMiniGame::Start() { instance = this; }

void BowlingMiniGame::OnEnable() {
    instance = this;
    UpdateCoins();
    // The level's counters say nothing about the bonus level.
    hudWasOpen_ = UI_Manager::IsOpen(panels::kHudBar);
    // The open state has to be read before this call; afterwards the bar would count as closed and
    // hideTheLane would not bring it back.
    UI_Manager::Hide(panels::kHudBar);
    if (AdController* ads = AdController::instance.get()) ads->HideBannerAd(AdController::BANNER);
    // The lane has its own view: the level's camera steps aside while it is shown.
    engine::Camera* current = engine::Camera::main();
    // If the lane's camera is already the main one, nothing is put aside. Otherwise it would be
    // stored as the level's camera, and hideTheLane would switch it on again at the end.
    if (current && mainCameraForBowling && current->gameObject() != mainCameraForBowling.get()) {
        levelCamera_ = current->gameObject();
        levelCamera_->SetActive(false);
    }
    engine::SetActiveIfPresent(mainCameraForBowling, true);
}

void BowlingMiniGame::OnDisable() { hideTheLane(); }

// Undoes OnEnable's swap and clears both notes, so a second call changes nothing. When no level
// camera was put aside, the lane's camera is left as it is, since there would be no other to show
// in its place.
void BowlingMiniGame::hideTheLane() {
    if (levelCamera_) {
        engine::SetActiveIfPresent(mainCameraForBowling, false);
        levelCamera_->SetActive(true);
    }
    levelCamera_ = nullptr;
    if (hudWasOpen_) UI_Manager::Show(panels::kHudBar);
    hudWasOpen_ = false;
}

void BowlingMiniGame::OnDestroy() {
    // Tested first, so that destroying an old component does not wipe out the claim of a newer
    // one.
    if (instance.get() == this) instance = nullptr;
}

// Reads the stored total afresh, so it belongs after a payment, as in WallReached. Either text may
// be missing.
void BowlingMiniGame::UpdateCoins() {
    const std::string coins = std::to_string(MyConstants::GetScore(MyConstants::totalCoinsPref));
    if (totalCoinsText) totalCoinsText->text = coins;
    if (totalCoinsText_LevelComplete) totalCoinsText_LevelComplete->text = coins;
}

void BowlingMiniGame::TapButtonPressed() {
    // One roll per bonus level: a second tap would roll a second ball.
    if (tapped) return;
    tapped = true;
    engine::SetActiveIfPresent(tapButton, false);
    if (nobSlider)
        if (auto* slide = nobSlider->GetComponent<NobSlider>()) slide->Stop();
    // Read after the stop, so the x that picks the multiplier is the one where the knob rests.
    // Without a knob the multiplier is 0 and no wall is made heavy.
    const int multiplier = nobSlider ? MultiplierAt(nobSlider->transform().localPosition().x) : 0;
    const engine::Ref<engine::GameObject>* pair[][2] = {
        {&game1Obj2X, &game2Obj2X}, {&game1Obj3X, &game2Obj3X}, {&game1Obj4X, &game2Obj4X}, {&game1Obj5X, &game2Obj5X}};
    // The table starts with the 2X pair, so the row is the multiplier minus 2: 4 takes row 2, the
    // 4X walls. A 0 must not get this far, as it would index row -2.
    if (multiplier >= 2) {
        makeHeavy(*pair[multiplier - 2][0]);
        makeHeavy(*pair[multiplier - 2][1]);
        MyConstants::nameOfWall = std::to_string(multiplier);
        MyConstants::rewardXCoins = multiplier;
    }
    // Shows the prize before the ball rolls: a multiplier of 5 reads 100.
    if (rewardedCoins) rewardedCoins->text = std::to_string(MyConstants::rewardXCoins * kCoinsPerMultiplier);
    Invoke("Shoot", kShootDelay, [this] { Shoot(); });
}

void BowlingMiniGame::Shoot() {
    if (!ballPrefab || !spwanPoint) return;
    const engine::Transform& spawn = spwanPoint->transform();
    // With the lane, so it goes when the level scene goes.
    engine::GameObject* rolled = engine::Instantiate(*ballPrefab, spawn.position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                                     spwanPoint->parent());
    // Switched on explicitly, so a prefab that is kept inactive still gives a visible ball.
    rolled->SetActive(true);
    ball = rolled;
    if (mainCameraForBowling)
        if (auto* follow = mainCameraForBowling->GetComponent<CameraFollow>()) {
            // The target comes before the enabling, so the camera does not set off after an
            // earlier one.
            follow->Target = rolled;
            follow->setEnabled(true);
        }
    rolled->transform().setPosition(spawn.position());
    // Instantiate was given no rotation. The ball must take the spawn point's before the push,
    // because a relative force acts along the body's own z axis: turning the spawn point aims the
    // roll.
    rolled->transform().setRotation(spawn.rotation());
    if (auto* body = rolled->GetComponent<engine::Rigidbody>())
        body->AddRelativeForce(glm::vec3(0.0f, 0.0f, 1.0f) * force, engine::ForceMode::Force);
    game::play::playEffect(sounds::kShoot);
    engine::SetActiveIfPresent(bombParticle, true);
}

void BowlingMiniGame::WallReached() {
    if (rewardPaid) return;
    // Set before anything is paid, so a further hit, on the pair's other wall for instance,
    // returns at the test above.
    rewardPaid = true;
    // Without a manager the amount goes to the score store from here: a multiplier of 3 makes 20 *
    // 3 = 60.
    if (GameManager* manager = GameManager::ins.get()) manager->BonusLevelRewardedCoins();
    else MyConstants::SetTotalScore(MyConstants::totalCoinsPref, kCoinsPerMultiplier * MyConstants::rewardXCoins);
    PlayParticles();
    UpdateCoins();
    engine::SetActiveIfPresent(collectButton, true);
}

void BowlingMiniGame::PlayParticles() { engine::SetActiveIfPresent(confettie, true); }

void BowlingMiniGame::PlayCoinsAnimation() {
    game::play::playEffect(sounds::kCoinSpawn);
    flyCoins();
    Invoke("UpdateCoins", 0.01f, [this] { UpdateCoins(); });
    // The reward screen stays while the coins fly to its counter, which a 0.01 s wait would cut off.
    Invoke("wait", kCoinFlightSeconds, [] {
        // The bonus level is over: its screen goes and the level's view comes back.
        UI_Manager::Hide(panels::kBonusLevelTapToShoot);
        // Looked up when the wait ends, not when it starts, and the callback captures nothing of
        // this component.
        if (GameManager* manager = GameManager::ins.get()) manager->LevelCompletePanel();
    });
}

// Prefers the controller on the reward screen, which gets its two end points from this component
// just before each flight. If the screen or its controller is missing, the static Play runs the
// same flight with the same points and icon count.
void BowlingMiniGame::flyCoins() {
    engine::GameObject* panel = UI_Manager::Find(panels::kBonusLevelGaveReward);
    RoyalCollectingController* effect = panel ? panel->GetComponent<RoyalCollectingController>() : nullptr;
    if (!effect) {
        RoyalCollectingController::Play(popPosition.get(), dispatchPosition.get(), kCoinIcons);
        return;
    }
    effect->popPosition = popPosition;
    effect->itemDisplayer = dispatchPosition;
    effect->CollectItem(kCoinIcons);
}

void BowlingMiniGame::NoThanksButtonPressed() {
    UI_Manager::Hide(panels::kBallSelection);
    UI_Manager::Hide(panels::kBonusLevel);
}

void BowlingMiniGame::WatchAd(const std::string&) {}

// These strings are the names by which data files reach the members, so renaming one breaks the
// data that uses it. NewRound and WallReached are not listed, so data cannot name them.
void BowlingMiniGame::reflect(engine::Reflector<BowlingMiniGame>& r) {
    r.field("totalCoinsText", &BowlingMiniGame::totalCoinsText)
        .field("totalCoinsText_LevelComplete", &BowlingMiniGame::totalCoinsText_LevelComplete)
        .field("rewardedCoins", &BowlingMiniGame::rewardedCoins)
        .field("nobSlider", &BowlingMiniGame::nobSlider)
        .field("ballPrefab", &BowlingMiniGame::ballPrefab)
        .field("spwanPoint", &BowlingMiniGame::spwanPoint)
        .field("force", &BowlingMiniGame::force)
        .field("troopModel", &BowlingMiniGame::troopModel)
        .field("bombParticle", &BowlingMiniGame::bombParticle)
        .field("confettie", &BowlingMiniGame::confettie)
        .field("mainCameraForBowling", &BowlingMiniGame::mainCameraForBowling)
        .field("game1Obj2X", &BowlingMiniGame::game1Obj2X)
        .field("game2Obj2X", &BowlingMiniGame::game2Obj2X)
        .field("game1Obj3X", &BowlingMiniGame::game1Obj3X)
        .field("game2Obj3X", &BowlingMiniGame::game2Obj3X)
        .field("game1Obj4X", &BowlingMiniGame::game1Obj4X)
        .field("game2Obj4X", &BowlingMiniGame::game2Obj4X)
        .field("game1Obj5X", &BowlingMiniGame::game1Obj5X)
        .field("game2Obj5X", &BowlingMiniGame::game2Obj5X)
        .field("popPosition", &BowlingMiniGame::popPosition)
        .field("dispatchPosition", &BowlingMiniGame::dispatchPosition)
        .field("collectButton", &BowlingMiniGame::collectButton)
        .field("tapButton", &BowlingMiniGame::tapButton)
        .field("ball", &BowlingMiniGame::ball)
        .field("tapped", &BowlingMiniGame::tapped)
        .field("rewardPaid", &BowlingMiniGame::rewardPaid)
        .method("UpdateCoins", &BowlingMiniGame::UpdateCoins)
        .method("TapButtonPressed", &BowlingMiniGame::TapButtonPressed)
        .method("Shoot", &BowlingMiniGame::Shoot)
        .method("PlayParticles", &BowlingMiniGame::PlayParticles)
        .method("PlayCoinsAnimation", &BowlingMiniGame::PlayCoinsAnimation)
        .method("NoThanksButtonPressed", &BowlingMiniGame::NoThanksButtonPressed)
        .method("WatchAd", &BowlingMiniGame::WatchAd);
}
