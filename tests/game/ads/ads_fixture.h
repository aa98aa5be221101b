#pragma once
// A headless engine with the ad object of the splash scene and a mediation SDK that fills
// every request after a fixed latency and never closes an ad by itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "game/ads/ad_constants.h"
#include "game/ads/ad_controller.h"
#include "game/ads/ad_sdk_module.h"
#include "game/ads/ads_ids.h"
#include "game/ads/app_open_ad_manager.h"
#include "game/core/run_state.h"
#include "sdk/mediation/mediation_sdk.h"
#include "sdk/services/service_hub.h"
#include "sdk/services/service_hub.h"

namespace ads_test {

inline sdk::MediationProfile steadyProfile() {
    sdk::MediationProfile p;
    p.seed = 7;
    p.initLatencySeconds = 0.25;
    // The consent form of a first run is answered before the ads are up.
    p.consentFormSeconds = 0.1;
    // The consent form of a first run is answered before the ads are up.
    p.consentFormSeconds = 0.1;
    for (sdk::AdFormat f : sdk::kAdFormats) {
        p.format(f).fillRate = 1.0;
        p.format(f).loadLatencySeconds = 0.5;
        p.format(f).refreshSeconds = 0.0;
        p.format(f).displayFailureRate = 0.0;
        p.format(f).viewer = sdk::ViewerAction::None;
    }
    return p;
}

class AdsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        AdsIds::UseTestIds();
        AdConstants::RegisterStatics();
        sdk().setProfile(steadyProfile());
        // Remote values answer quickly, so the start-up chain fits the ad timings.
        sdk::ServiceHub::Of(engine).remoteConfig().applyProfile(nlohmann::ordered_json{{"latencySeconds", 0.05}});
        logMark = engine::Log::count();
    }

    // Before the engine goes: no hook may call into this test's objects while they are torn down.
    void TearDown() override { game::ResetRunState(); }

    sdk::MediationSdk& sdk() { return AdSdkModule::Sdk(engine); }

    AdController& createController() {
        adObject = engine.world().CreateObject("AdObject");
        return *adObject->AddComponent<AdController>();
    }

    // Created, started and given time for the SDK and every format to load.
    AdController& startedController() {
        AdController& c = createController();
        c.StartAdController();
        engine.StepSeconds(1.0);
        return c;
    }

    void step(double seconds) { engine.StepSeconds(seconds); }

    std::vector<std::string> logsSinceMark() const {
        std::vector<std::string> out;
        for (const engine::LogLine& line : engine::Log::since(logMark)) out.push_back(line.text);
        return out;
    }
    int logCount(const std::string& text) const {
        const auto lines = logsSinceMark();
        return static_cast<int>(std::count(lines.begin(), lines.end(), text));
    }
    void markLogs() { logMark = engine::Log::count(); }

    int sdkCallCount(const std::string& name) {
        int n = 0;
        for (const sdk::SdkCall& call : sdk().calls())
            if (call.name == name) ++n;
        return n;
    }
    // The order in which the SDK was first asked each of these calls.
    std::vector<std::string> firstCallsAmong(const std::vector<std::string>& names) {
        std::vector<std::string> seen;
        for (const sdk::SdkCall& call : sdk().calls()) {
            if (std::find(names.begin(), names.end(), call.name) != names.end() &&
                std::find(seen.begin(), seen.end(), call.name) == seen.end())
                seen.push_back(call.name);
        }
        return seen;
    }
    bool viewVisible(sdk::AdFormat format, const std::string& id) {
        const auto view = sdk().adView(format, id);
        return view && view->visible;
    }

    engine::Engine engine;
    engine::GameObject* adObject = nullptr;
    std::size_t logMark = 0;
};

}  // namespace ads_test
