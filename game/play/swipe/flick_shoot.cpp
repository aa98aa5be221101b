/*
 * Turns gestures from the shared swipe host into thrown balls. OnSwipeStart stamps the time and
 * OnSwiping keeps the drag height; OnSwipe uses both in throwBall, so it relies on the other two
 * having run first. The stored skin index picks the ready ball, the prefab to throw and the origin
 * of slow throws from three parallel lists. A throw hides the ready ball, and EE shows it again
 * after a delay while balls are left.
 */
#include "game/play/swipe/flick_shoot.h"

#include <cmath>
#include <exception>

#include "engine/camera/camera.h"
#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/object/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/core/my_constants.h"
#include "game/core/sound_names.h"
#include "game/play/game_manager.h"
#include "game/play/play_feedback.h"
#include "game/core/stored_values.h"

using namespace game::play;

void FlickShoot::OnEnable() {
    GestureObj = engine().world().Find(engine::SwipeGesture::kHostName);
    Gesture = GestureObj ? GestureObj->GetComponent<engine::SwipeGesture>() : nullptr;
    if (engine::SwipeGesture* gesture = Gesture.get()) {
        // Keyed by this component: enabling again replaces the handlers instead of adding more.
        gesture->onSwipeStart.Subscribe(this, [this](const engine::Swipe& s) { OnSwipeStart(s); });
        gesture->onSwiping.Subscribe(this, [this](const engine::Swipe& s) { OnSwiping(s); });
        gesture->onSwipe.Subscribe(this, [this](const engine::Swipe& s) { OnSwipe(s); });
        gesture->onSwipeEnd.Subscribe(this, [this](const engine::Swipe& s) { OnSwipeEnd(s); });
    } else {
        engine::Log::warning("FlickShoot: no \"Gesture\" host in the scene; swipes will not throw");
    }
    // The ready ball also appears through EE on enabling, kReadyAgainDelay seconds later.
    Invoke("EE", kReadyAgainDelay, [this] { EE(); });
}

// The handlers capture this, so they must not stay subscribed once the component is switched off.
void FlickShoot::OnDisable() {
    if (engine::SwipeGesture* gesture = Gesture.get()) {
        gesture->onSwipeStart.Unsubscribe(this);
        gesture->onSwiping.Unsubscribe(this);
        gesture->onSwipe.Unsubscribe(this);
        gesture->onSwipeEnd.Unsubscribe(this);
    }
}

int FlickShoot::currentSkin() const { return skin_.get(engine().prefs()); }

// Null when the skin index lies outside launch or its slot is empty; throwBall then refuses the
// swipe.
engine::GameObject* FlickShoot::readyBall() const {
    const int skin = currentSkin();
    return skin >= 0 && skin < static_cast<int>(launch.size()) ? launch[skin].get() : nullptr;
}

// Runs delayed, so the ball count is checked at that moment: after the last ball has been thrown,
// the ready ball stays hidden.
void FlickShoot::EE() {
    GameManager* manager = GameManager::ins.get();
    if (manager && manager->ballsleft > 0)
        if (engine::GameObject* ready = readyBall()) ready->SetActive(true);
}

void FlickShoot::ReduceBallCustom() {
    if (GameManager* manager = GameManager::ins.get()) manager->reduceBalls();
}

void FlickShoot::OnSwipeStart(const engine::Swipe&) {
    touchTimeStart = static_cast<float>(engine().clock().time());
}

void FlickShoot::OnSwiping(const engine::Swipe& swipe) {
    // The qualified name is needed because the member of the same name hides the function. Each
    // update replaces the value, so throwBall sees the latest one.
    percentageOfHeight = game::play::percentageOfHeight(swipe.direction.y, static_cast<float>(engine().screenHeight()));
}

void FlickShoot::OnSwipeEnd(const engine::Swipe&) {}

void FlickShoot::OnSwipe(const engine::Swipe& swipe) {
    // A failure inside one swipe loses that throw, never the game.
    try {
        throwBall(swipe);
    } catch (const std::exception& e) {
        engine::Log::warning(std::string("FlickShoot: swipe dropped: ") + e.what());
    }
}

void FlickShoot::clearTiming() {
    touchTimeFinish = 0.0f;
    timeInterval = 0.0f;
}

// Casts a ray through the point where the swipe began, not where it ended. The object hit must
// itself carry the zone's name; with no camera or physics world the answer is no.
bool FlickShoot::startsOnShootZone(const engine::Swipe& swipe) const {
    engine::Camera* camera = engine::Camera::main();
    engine::PhysicsWorld* physics = engine::PhysicsWorld::of(engine());
    if (!camera || !physics) return false;
    engine::RaycastHit hit;
    if (!physics->Raycast(camera->ScreenPointToRay(swipe.startPoint), hit, INFINITY)) return false;
    return hit.gameObject && hit.gameObject->name() == kShootZoneName;
}

void FlickShoot::throwBall(const engine::Swipe& swipe) {
    touchTimeFinish = static_cast<float>(engine().clock().time());
    // Seconds from touch to release: a start at 10.00 and a finish at 10.15 give 0.15, from which
    // bandFor picks the band.
    timeInterval = touchTimeFinish - touchTimeStart;
    engine::GameObject* ready = readyBall();
    // isGameOver false: throwing refused (paused, finished, offline).
    if (!ready || !ready->activeInHierarchy() || GameManager::isStop || !MyConstants::isGameOver ||
        !startsOnShootZone(swipe)) {
        clearTiming();
        return;
    }
    // Played before the flick test, so a swipe that began on the zone is heard even when it turns
    // out not to throw.
    playEffect(sounds::kFingerSwipe);
    if (!flickThrows(swipe.direction, percentageOfHeight)) return;

    const FlickBand band = bandFor(timeInterval);
    const float yaw = aimYawDegrees(ready->transform().localPosition().x, band);
    // The yaw goes onto the ready ball before spawning, because spawnThrownBall copies that
    // rotation for the bands other than Slow. Setting it afterwards would send the ball off
    // unaimed.
    ready->transform().setLocalEulerAngles({0.0f, yaw, 0.0f});

    engine::GameObject* thrown = spawnThrownBall(band, *ready);
    if (thrown) {
        // The force is relative to the ball's own axes, so the rotation given at spawning also
        // steers the push.
        if (auto* body = thrown->GetComponent<engine::Rigidbody>())
            body->AddRelativeForce(flickForce(band, swipe.direction, static_cast<float>(engine().screenWidth()),
                                              static_cast<float>(engine().screenHeight())));
        if (band == FlickBand::Fast)
            if (engine::GameObject* trail = thrown->child(kFastEffectChild)) trail->SetActive(true);
    }

    // Hiding the ready ball also blocks further throws until EE shows it again, as an inactive one
    // is refused above.
    ready->SetActive(false);
    // EE fires only after the delay, so it sees the count already lowered by reduceBalls below.
    Invoke("EE", kReadyAgainDelay, [this] { EE(); });
    if (GameManager* manager = GameManager::ins.get()) manager->reduceBalls();
    timePadding = 0.0f;
    clearTiming();
}

// Null when the skin has no prefab to throw. Slow throws start from the skin's source object, or
// from the ready ball if there is none, and take the identity rotation, so the aim yaw does not
// affect them.
engine::GameObject* FlickShoot::spawnThrownBall(FlickBand band, engine::GameObject& ready) {
    const int skin = currentSkin();
    if (skin < 0 || skin >= static_cast<int>(shootObject.size()) || !shootObject[skin]) return nullptr;
    const engine::GameObject& prefab = *shootObject[skin];
    if (band == FlickBand::Slow) {
        const engine::GameObject* from =
            skin < static_cast<int>(source.size()) && source[skin] ? source[skin].get() : &ready;
        return engine::Instantiate(prefab, from->transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    return engine::Instantiate(prefab, ready.transform().position(), ready.transform().rotation());
}

void FlickShoot::reflect(engine::Reflector<FlickShoot>& r) {
    r.field("launch", &FlickShoot::launch)
        .field("shootObject", &FlickShoot::shootObject)
        .field("source", &FlickShoot::source)
        .field("GestureObj", &FlickShoot::GestureObj)
        .field("Gesture", &FlickShoot::Gesture)
        .field("touchTimeStart", &FlickShoot::touchTimeStart)
        .field("touchTimeFinish", &FlickShoot::touchTimeFinish)
        .field("timeInterval", &FlickShoot::timeInterval)
        .field("percentageOfHeight", &FlickShoot::percentageOfHeight)
        .field("timePadding", &FlickShoot::timePadding)
        .method("EE", &FlickShoot::EE)
        .method("ReduceBallCustom", &FlickShoot::ReduceBallCustom);
}
