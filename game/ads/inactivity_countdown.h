#pragma once
// The countdown to an ad after the player stops touching the screen: "ADS IN n", then a short
// sleep screen, then the tiered interstitial (or, when none can be had, the in-scene ad panel).
// The ad controller switches it off while its full-screen ads are on screen and restarts it
// after they close.
#include <string>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/ui/text.h"

class InactivityCountdown : public engine::Component {
    TT_COMPONENT(InactivityCountdown)
public:
    static constexpr float kAfterFullscreenAdSeconds = 20.0f;
    static constexpr const char* kCountdownPrefix = "ADS IN ";

    float inactivityTime = 15.0f;
    float timerOnTouched = 5.0f;
    float countdownAfterInactivity = 3.0f;
    // Widgets of the screen that carries the countdown.
    engine::Ref<engine::GameObject> sleepUI;
    engine::Ref<engine::GameObject> GadsmeUI;
    engine::Ref<engine::ui::Text> countdownText;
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
    // The close control of the in-scene ad panel.
    void close();
    void ShowInSceneAdPanel();
    // What the countdown text says now ("" while hidden).
    std::string CountdownLabel() const;
    bool SleepScreenShown() const;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    static void reflect(engine::Reflector<InactivityCountdown>& r);

private:
    bool mayCount() const;
    void goIdle();
    void touched();
    void setCountdownText(const std::string& text);
    void showCountdown(bool on);
    void showSleep(bool on);

    // Without a screen the countdown keeps its text and screens here, so its state can be seen.
    std::string label_;
    bool labelShown_ = false;
    bool sleepShown_ = false;
};
