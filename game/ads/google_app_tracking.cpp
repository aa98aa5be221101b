/*
 * Runs the start-up consent flow as a chain of callbacks: initialise the mobile-ads SDK, update
 * the consent information, load the form, show it, finish. An error in any consent step, or a flow
 * that is not needed, goes straight to Finish, so the game moves on either way. Finish passes the
 * stored privacy answer to the mediation SDK and may load the next scene. Each callback holds a
 * Ref to the component and stops if it has been destroyed meanwhile.
 */
#include "game/ads/google_app_tracking.h"

#include "engine/log/log.h"
#include "engine/object/reflector.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/ad_constants.h"
#include "game/ads/ad_sdk_module.h"
#include "sdk/mediation/mediation_sdk.h"

namespace GpAppTrackingg {

bool GoogleAppTrackingConstants::hasShownGpAppTrackiing() {
    // Only exactly 1 counts as shown; a missing key reads as 0 and so means not shown.
    return engine::Engine::get().prefs().GetInt(kKey) == 1;
}

void GoogleAppTrackingConstants::setAppTracking(int value) {
    engine::Prefs& prefs = engine::Engine::get().prefs();
    prefs.SetInt(kKey, value);
    // Saved at once, so the answer does not depend on a later save elsewhere.
    prefs.Save();
}

void GoogleAppTracking::Awake() {
    // Already initialised, for example because the reflected field was set beforehand: neither the
    // SDK start nor the form is needed.
    if (isInitialized) {
        Finish();
        return;
    }
    sdk::MediationSdk& sdk = AdSdkModule::Sdk(engine());
    engine::Log::info("Mobile ads SDK initialising");
    engine::Ref<GoogleAppTracking> self(this);
    // The handler has to remove itself but is built before add returns its id. The shared value
    // lets the id be filled in afterwards and read when the event fires.
    auto id = std::make_shared<sdk::ListenerId>(0);
    *id = sdk.onMobileAdsInitialized().add([self, id](const bool&) {
        if (!self) return;
        AdSdkModule::Sdk(self->engine()).onMobileAdsInitialized().remove(*id);
        self->OnInitialized();
    });
    sdk.initializeMobileAds();
}

void GoogleAppTracking::OnInitialized() {
    engine::Log::info("Adapter sim_mobile_ads is Ready");
    engine::Log::info("Mobile ads initialisation complete");
    isInitialized = true;
    // Two independent reasons to skip the form: it is switched off for this component, or an
    // earlier run already completed it.
    if (!shouldShowAppTracking || GoogleAppTrackingConstants::hasShownGpAppTrackiing()) {
        Finish();
        return;
    }
    RequestConsent();
}

void GoogleAppTracking::RequestConsent() {
    engine::Log::info("Updating consent information.");
    engine::Ref<GoogleAppTracking> self(this);
    AdSdkModule::Sdk(engine()).requestConsentInfoUpdate([self](const std::string& status, const std::string& error) {
        if (!self) return;
        // An empty error string means success; the same convention holds in the two callbacks
        // further down.
        if (!error.empty()) {
            engine::Log::error("Failed to update consent information with error: " + error);
            self->Finish();
            return;
        }
        engine::Log::info("Consent information updated to " + status + ". You may load the consent form.");
        self->LoadForm();
    });
}

void GoogleAppTracking::LoadForm() {
    engine::Log::info("Loading consent form.");
    engine::Ref<GoogleAppTracking> self(this);
    AdSdkModule::Sdk(engine()).loadConsentForm([self](const std::string&, const std::string& error) {
        if (!self) return;
        if (!error.empty()) {
            engine::Log::error("Failed to load consent form with error: " + error);
            self->Finish();
            return;
        }
        engine::Log::info("Consent form is loaded and is ready to show.");
        self->ShowForm();
    });
}

void GoogleAppTracking::ShowForm() {
    engine::Ref<GoogleAppTracking> self(this);
    AdSdkModule::Sdk(engine()).showConsentForm([self](const std::string& choice, const std::string& error) {
        if (!self) return;
        if (!error.empty()) {
            engine::Log::error("Failed to show consent form with error: " + error);
            self->Finish();
            return;
        }
        // The analytics consent types follow what the player chose in the form, never a fixed yes.
        engine::Log::info("Consent form closed: " + choice);
        // Recorded only after the form has closed without an error. A flow that failed earlier
        // leaves the pref alone, so the form is tried again on a later start.
        GoogleAppTrackingConstants::setAppTracking(1);
        self->Finish();
    });
}

void GoogleAppTracking::Finish() {
    // Several paths end here; the guard makes the consent hand-over and the scene change happen
    // once per component.
    if (finished) return;
    finished = true;
    // The mediation SDK gets the answer the player stored in the privacy dialog.
    AdSdkModule::Sdk(engine()).setHasUserConsent(AdConstants::hasUserGivenConsent());
    // The target is relative: from scene 0 it loads scene 1. The scene carrying this component
    // therefore needs its successor directly after it in the scene order.
    if (loadNextSceneWhenDone) engine().scenes().LoadScene(engine().scenes().activeSceneIndex() + 1);
}

// Resets the SDK's side only. The pref written by setAppTracking is untouched, so
// hasShownGpAppTrackiing keeps its answer.
void GoogleAppTracking::ResetConsentInformation() {
    AdSdkModule::Sdk(engine()).resetConsentInformation();
    engine::Log::info("Consent information has been reset.");
}

// Besides the settings, isInitialized and finished are exposed, so the progress of the flow can be
// read by name.
void GoogleAppTracking::reflect(engine::Reflector<GoogleAppTracking>& r) {
    r.field("shouldShowAppTracking", &GoogleAppTracking::shouldShowAppTracking)
        .field("isInitialized", &GoogleAppTracking::isInitialized)
        .field("debugGeography", &GoogleAppTracking::debugGeography)
        .field("tagForUnderAgeOfConsent", &GoogleAppTracking::tagForUnderAgeOfConsent)
        .field("TEST_DEVICE_IDS", &GoogleAppTracking::TEST_DEVICE_IDS)
        .field("loadNextSceneWhenDone", &GoogleAppTracking::loadNextSceneWhenDone)
        .field("finished", &GoogleAppTracking::finished)
        .method("ResetConsentInformation", &GoogleAppTracking::ResetConsentInformation);
}

}  // namespace GpAppTrackingg
