#pragma once
// The countdown to an ad after the player stops touching the screen. The ad controller
// switches it off while its full-screen ads are on screen and restarts it after they close.
#include "engine/object/component.h"

class InactivityCountdown : public engine::Component {
    TT_COMPONENT(InactivityCountdown)
public:
    static constexpr float kAfterFullscreenAdSeconds = 20.0f;

    float inactivityTime = 15.0f;
    float timerOnTouched = 5.0f;
    float countdownAfterInactivity = 3.0f;
    float currentTime = 0.0f;
    bool inactivityTriggered = false;
    bool isAdShown = false;
    bool checkForLoad = false;
    int adsTimeCounter = 1;
    bool isTouched = false;
    // False while a full-screen ad is on screen and until the first one has closed.
    bool CanCheckInActivty = false;

    static engine::Ref<InactivityCountdown> instance;

    // The countdown of the loaded scenes; a bare one is made when none exists yet.
    static InactivityCountdown& Instance();

    // A full-screen ad closed: count again from the longer pause.
    void RestartAfterFullscreenAd();

    void Awake() override;
    void Start() override;

    static void reflect(engine::Reflector<InactivityCountdown>& r);
};
