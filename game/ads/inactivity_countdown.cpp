#include "game/ads/inactivity_countdown.h"

#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "game/core/run_state.h"

engine::Ref<InactivityCountdown> InactivityCountdown::instance;

namespace {
[[maybe_unused]] const bool kRunStateListed = game::ListRunStateReset([] { InactivityCountdown::instance.reset(); });
}  // namespace

InactivityCountdown& InactivityCountdown::Instance() {
    if (!instance) {
        engine::GameObject* host = engine::Engine::get().world().CreateObject("InactivityCountdown");
        host->AddComponent<InactivityCountdown>();
    }
    return *instance;
}

void InactivityCountdown::RestartAfterFullscreenAd() {
    inactivityTime = kAfterFullscreenAdSeconds;
    currentTime = kAfterFullscreenAdSeconds;
    CanCheckInActivty = true;
}

void InactivityCountdown::Awake() {
    if (instance && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
}

void InactivityCountdown::Start() { currentTime = inactivityTime; }

void InactivityCountdown::reflect(engine::Reflector<InactivityCountdown>& r) {
    r.field("inactivityTime", &InactivityCountdown::inactivityTime)
        .field("timerOnTouched", &InactivityCountdown::timerOnTouched)
        .field("countdownAfterInactivity", &InactivityCountdown::countdownAfterInactivity)
        .field("currentTime", &InactivityCountdown::currentTime)
        .field("inactivityTriggered", &InactivityCountdown::inactivityTriggered)
        .field("isAdShown", &InactivityCountdown::isAdShown)
        .field("checkForLoad", &InactivityCountdown::checkForLoad)
        .field("adsTimeCounter", &InactivityCountdown::adsTimeCounter)
        .field("CanCheckInActivty", &InactivityCountdown::CanCheckInActivty)
        .method("RestartAfterFullscreenAd", &InactivityCountdown::RestartAfterFullscreenAd);
}
