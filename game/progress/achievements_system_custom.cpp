/*
 * Runs the reward reveal as a chain of delayed calls. Enabling the object counts the unlock and
 * schedules Closing, which opens the reward canvas; a claim then schedules Wait1 and Wait3, which
 * start and end the coin phase. Between those two, the move flag lets Update place the temporary
 * particle system. OnDisable cancels what is pending and restores the resting state, so the next
 * showing starts afresh.
 */
#include "game/progress/achievements_system_custom.h"
#include "engine/object/reflector.h"
#include "game/core/shortcuts.h"

#include <glm/geometric.hpp>

#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "engine/time/clock.h"
#include "game/core/my_constants.h"
#include "game/core/run_state.h"
#include "game/core/stored_values.h"

engine::Ref<AchievementsSystemCustom> AchievementsSystemCustom::instance;

namespace {

using game::core::setActive;

constexpr float kPoppedScale = 1.4f;

}  // namespace

void AchievementsSystemCustom::Start() { instance = this; }

void AchievementsSystemCustom::OnDestroy() {
    // Clears the shared reference only if it still points here, so a later object that registered
    // itself in Start is not dropped.
    if (instance.get() == this) instance.reset();
}

void AchievementsSystemCustom::OnEnable() {
    // Without the reward canvas or the tap prompt nothing happens at all: no unlock is counted and
    // no Closing is scheduled.
    if (!wired()) return;
    CancelInvoke("Closing");
    Invoke("Closing", timeToClose, [this] { Closing(); });
    setActive(tapToContinue, false);
    engine::Prefs& prefs = engine().prefs();
    const int unlocks = game::AddToStoredCounter(prefs, MyConstants::kTotalUnlockKey, 1, 1);
    if (Isball) {
        // The new unlock count doubles as the ball's index and as the current ball stored below.
        // With five entries, 4 shows the last one and 5 shows none.
        if (unlocks >= 0 && unlocks < static_cast<int>(allBalls.size())) setActive(allBalls[static_cast<std::size_t>(unlocks)], true);
        prefs.SetInt(MyConstants::kCurrentBallKey, unlocks);
    } else {
        // Kept dark until Closing switches it on together with the canvas.
        setActive(fx, false);
    }
}

void AchievementsSystemCustom::Closing() {
    setActive(fx, true);
    setActive(reward_Canvas, true);
}

void AchievementsSystemCustom::ClaimButtonPressed() {
    setCoinIconScale(kPoppedScale);
    shapeRadius = kClaimRadius;
    emitting = false;
    // Dropping both pending calls first means a second press restarts the sequence instead of
    // leaving two overlapping ones. Wait1 follows after 0.2 s and Wait3 after 2.28 s, both counted
    // from the press, so the coin phase lasts about 2.08 s.
    CancelInvoke("Wait1");
    CancelInvoke("Wait3");
    Invoke("Wait1", kWait1Delay, [this] { Wait1(); });
    Invoke("Wait3", kWait3Delay, [this] { Wait3(); });
}

void AchievementsSystemCustom::Wait1() {
    // From here Update acts each frame, on the system that is switched on below in place of ps.
    move = true;
    setActive(ps, false);
    setActive(particleSystemTemp, true);
}

void AchievementsSystemCustom::Wait3() {
    setActive(tapToContinue, true);
    // Stops Update's placement at the moment the tap prompt appears, whether or not the
    // destination was reached.
    move = false;
    setCoinIconScale(1.0f);
}

// Turns emission back on with the claim radius, not the resting one; it is registered by name and
// not scheduled by the claim.
void AchievementsSystemCustom::Wait() {
    shapeRadius = kClaimRadius;
    emitting = true;
}

void AchievementsSystemCustom::Update() {
    if (!move || !particleSystemTemp || !startPoint || !destinationPoint) return;
    const glm::vec3 from = startPoint->transform().position();
    const glm::vec3 to = destinationPoint->transform().position();
    const glm::vec3 gap = to - from;
    const float step = flightSpeed * engine().clock().deltaTime();
    const float left = glm::length(gap);
    // A gap no longer than one step lands exactly on the destination, which avoids overshooting
    // and dividing by a zero length. At speed 0.5 and a 0.02 s frame the step is 0.01, so a gap of
    // 0.008 snaps.
    particleSystemTemp->transform().setPosition(left <= step || left <= 0.0f ? to : from + gap / left * step);
}

void AchievementsSystemCustom::OnDisable() {
    setActive(tapToContinue, false);
    setActive(reward_Canvas, false);
    move = false;
    setActive(ps, true);
    setActive(particleSystemTemp, false);
    shapeRadius = kRestRadius;
    emitting = true;
    // Cancels every pending call by giving no name, so a reveal closed early cannot open its
    // canvas or tap prompt afterwards.
    CancelInvoke();
    // Update moves it in world space; the local position puts it back at a fixed place relative to
    // its parent.
    if (particleSystemTemp) particleSystemTemp->transform().setLocalPosition({-0.1f, -0.91f, -0.11f});
    setCoinIconScale(1.0f);
}

void AchievementsSystemCustom::setCoinIconScale(float s) {
    if (coinIcon) coinIcon->transform().setLocalScale({s, s, 1.0f});
}

void AchievementsSystemCustom::reflect(engine::Reflector<AchievementsSystemCustom>& r) {
    r.field("timeToClose", &AchievementsSystemCustom::timeToClose)
        .field("reward_Canvas", &AchievementsSystemCustom::reward_Canvas)
        .field("ps", &AchievementsSystemCustom::ps)
        .field("particleSystemTemp", &AchievementsSystemCustom::particleSystemTemp)
        .field("startPoint", &AchievementsSystemCustom::startPoint)
        .field("destinationPoint", &AchievementsSystemCustom::destinationPoint)
        .field("coinIcon", &AchievementsSystemCustom::coinIcon)
        .field("tapToContinue", &AchievementsSystemCustom::tapToContinue)
        .field("fx", &AchievementsSystemCustom::fx)
        .field("allBalls", &AchievementsSystemCustom::allBalls)
        .field("move", &AchievementsSystemCustom::move)
        .field("Isball", &AchievementsSystemCustom::Isball)
        .field("shapeRadius", &AchievementsSystemCustom::shapeRadius)
        .field("emitting", &AchievementsSystemCustom::emitting)
        .field("flightSpeed", &AchievementsSystemCustom::flightSpeed)
        .method("Closing", &AchievementsSystemCustom::Closing)
        .method("ClaimButtonPressed", &AchievementsSystemCustom::ClaimButtonPressed)
        .method("Wait1", &AchievementsSystemCustom::Wait1)
        .method("Wait3", &AchievementsSystemCustom::Wait3)
        .method("Wait", &AchievementsSystemCustom::Wait);
}

namespace {
// The constant exists for its initializer, which lists ResetStatics at program start so that a run
// reset also clears the shared instance.
[[maybe_unused]] const bool kAchievementsSystemCustomRunStateListed = game::ListRunStateReset(&AchievementsSystemCustom::ResetStatics);
}  // namespace
