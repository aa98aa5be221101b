/*
 * Counts down while the player leaves the screen alone, shows a short sleep screen, then asks
 * ThreeTierManager for an interstitial. Update drives it one step a frame: goIdle refills the
 * timer whenever mayCount says no, touched sets it to timerOnTouched, and inactivityTriggered
 * tells the first expiry from the second. Two flags are shared with ThreeTierManager:
 * CanCheckInActivty, which pauses the counting, and checkForLoad, which lets the in-scene panel
 * open.
 */
#include "game/ads/inactivity_countdown.h"

#include "engine/input/input.h"
#include "engine/object/reflector.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "game/core/run_state.h"
#include "game/ads/ad_constants.h"
#include "game/ads/three_tier_manager.h"

engine::Ref<InactivityCountdown> InactivityCountdown::instance;

namespace {
// The bool is there for its initialiser, which hands over a callback that empties instance.
[[maybe_unused]] const bool kInactivityCountdownRunStateListed = game::ListRunStateReset([] { InactivityCountdown::instance.reset(); });
}  // namespace

// Dereferencing instance after AddComponent relies on Awake having run inside that call, since
// Awake is what sets it.
InactivityCountdown& InactivityCountdown::Instance() {
    if (!instance) {
        engine::GameObject* host = engine::Engine::get().world().CreateObject("InactivityCountdown");
        host->AddComponent<InactivityCountdown>();
    }
    return *instance;
}

// Raises inactivityTime as well as currentTime, so that Start, goIdle and later rounds also begin
// from 20 s instead of the default 15.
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

void InactivityCountdown::OnEnable() { CanCheckInActivty = false; }

void InactivityCountdown::Start() { currentTime = inactivityTime; }

bool InactivityCountdown::mayCount() const {
    return AdConstants::GetInternetStatus() && AdConstants::shouldDisplayAds() && CanCheckInActivty;
}

void InactivityCountdown::Update() {
    if (!mayCount()) {
        goIdle();
        return;
    }
    if (engine::Input::GetMouseButtonDown(0)) {
        touched();
        return;
    }
    if (currentTime > 0.0f) {
        isAdShown = false;
        // Unscaled time keeps the countdown running at time scale zero. The label drops the
        // fraction: 15 s less a 0.02 s frame reads "ADS IN 14".
        currentTime -= engine().clock().unscaledDeltaTime();
        showCountdown(true);
        setCountdownText(kCountdownPrefix + std::to_string(static_cast<int>(currentTime)));
        return;
    }
    // First expiry: currentTime is refilled with countdownAfterInactivity, so the branch above
    // runs again under the sleep screen, and the next expiry goes on to the ad.
    if (!inactivityTriggered) {
        showSleep(true);
        currentTime = countdownAfterInactivity;
        inactivityTriggered = true;
        return;
    }
    // The sleep screen ran out: ask for the ad and count again.
    if (!isAdShown) {
        showSleep(true);
        isAdShown = true;
    }
    inactivityTriggered = false;
    setCountdownText(std::string(kCountdownPrefix) + "0");
    showSleep(false);
    // Set before showAd, because the manager's event handlers read it to decide whether to open
    // the in-scene panel.
    checkForLoad = true;
    if (ThreeTierManager* tiers = ThreeTierManager::Instance.get()) tiers->showAd(ThreeTierManager::INTERSTITIAL);
    currentTime = inactivityTime;
}

void InactivityCountdown::goIdle() {
    currentTime = inactivityTime;
    adsTimeCounter = 1;
    inactivityTriggered = false;
    isAdShown = false;
    showCountdown(false);
    showSleep(false);
}

// A touch during the sleep screen also cancels the trigger, so with the defaults the ad is again 5
// s plus 3 s away.
void InactivityCountdown::touched() {
    currentTime = timerOnTouched;
    inactivityTriggered = false;
    isAdShown = false;
    showCountdown(false);
    showSleep(false);
}

// Clearing checkForLoad keeps the panel shut until the countdown next runs out.
void InactivityCountdown::close() {
    if (GadsmeUI) GadsmeUI->SetActive(false);
    CanCheckInActivty = true;
    checkForLoad = false;
}

void InactivityCountdown::ShowInSceneAdPanel() {
    if (GadsmeUI) GadsmeUI->SetActive(true);
}

void InactivityCountdown::setCountdownText(const std::string& text) {
    label_ = text;
    if (countdownText && countdownText->text != text) countdownText->text = text;
}

void InactivityCountdown::showCountdown(bool on) {
    labelShown_ = on;
    if (countdownText && countdownText->gameObject()->activeSelf() != on) countdownText->gameObject()->SetActive(on);
}

void InactivityCountdown::showSleep(bool on) {
    sleepShown_ = on;
    if (sleepUI) sleepUI->SetActive(on);
}

std::string InactivityCountdown::CountdownLabel() const { return labelShown_ ? label_ : ""; }
bool InactivityCountdown::SleepScreenShown() const { return sleepShown_; }

void InactivityCountdown::reflect(engine::Reflector<InactivityCountdown>& r) {
    r.field("inactivityTime", &InactivityCountdown::inactivityTime)
        .field("timerOnTouched", &InactivityCountdown::timerOnTouched)
        .field("countdownAfterInactivity", &InactivityCountdown::countdownAfterInactivity)
        .field("sleepUI", &InactivityCountdown::sleepUI)
        .field("GadsmeUI", &InactivityCountdown::GadsmeUI)
        .field("countdownText", &InactivityCountdown::countdownText)
        .field("currentTime", &InactivityCountdown::currentTime)
        .field("inactivityTriggered", &InactivityCountdown::inactivityTriggered)
        .field("isAdShown", &InactivityCountdown::isAdShown)
        .field("checkForLoad", &InactivityCountdown::checkForLoad)
        .field("adsTimeCounter", &InactivityCountdown::adsTimeCounter)
        .field("isTouched", &InactivityCountdown::isTouched)
        .field("CanCheckInActivty", &InactivityCountdown::CanCheckInActivty)
        .method("RestartAfterFullscreenAd", &InactivityCountdown::RestartAfterFullscreenAd)
        .method("close", &InactivityCountdown::close)
        .method("CountdownLabel", &InactivityCountdown::CountdownLabel)
        .method("SleepScreenShown", &InactivityCountdown::SleepScreenShown);
}
