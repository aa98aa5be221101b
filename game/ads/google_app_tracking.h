#pragma once
// The start-up consent flow: initialises the mobile-ads SDK, asks once per installation for
// consent through the SDK's form, passes the player's stored privacy answer on, then moves on
// to the next scene.
#include <string>
#include <vector>

#include "engine/object/component.h"

namespace GpAppTrackingg {

class GoogleAppTrackingConstants {
public:
    static constexpr const char* kKey = "GoogleAppTracking";
    static bool hasShownGpAppTrackiing();
    static void setAppTracking(int value);
};

class GoogleAppTracking : public engine::Component {
    TT_COMPONENT(GoogleAppTracking)
public:
    bool shouldShowAppTracking = true;
    bool isInitialized = false;
    std::string debugGeography = "DISABLED";
    bool tagForUnderAgeOfConsent = false;
    std::vector<std::string> TEST_DEVICE_IDS{"SIMULATOR", "tintoss-test-device"};
    // Off where another component of the scene moves on to the next scene.
    bool loadNextSceneWhenDone = true;
    // The flow has reached its last step (for tests and the driver).
    bool finished = false;

    void ResetConsentInformation();

    void Awake() override;

    static void reflect(engine::Reflector<GoogleAppTracking>& r);

private:
    void OnInitialized();
    void RequestConsent();
    void LoadForm();
    void ShowForm();
    void Finish();
};

}  // namespace GpAppTrackingg
