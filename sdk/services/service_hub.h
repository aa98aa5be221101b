#pragma once
// Owns the stand-ins of the remote-configuration, analytics and audio-ad services for the run
// and delivers their answers once per frame, after the frame's game code, on the engine's
// real-time clock (as the mediation SDK's module does).
#include <string>
#include <vector>

#include "engine/audio/audio_player.h"
#include "engine/runtime/engine_module.h"
#include "sdk/services/analytics_service.h"
#include "sdk/services/audio_ads_sdk.h"
#include "sdk/services/remote_config_service.h"

namespace engine {
class Engine;
}

namespace sdk {

class ServiceHub : public engine::EngineModule {
public:
    explicit ServiceHub(engine::Engine& engine);
    const char* moduleName() const override { return "services"; }
    void endFrame() override;

    RemoteConfigService& remoteConfig() { return remoteConfig_; }
    AnalyticsService& analytics() { return analytics_; }
    AudioAdsSdk& audioAds() { return audioAds_; }

    // The engine's hub, added on first use (its analytics file in the engine's data folder).
    static ServiceHub& Of(engine::Engine& engine);

    // The simulation files that ship with the game.
    static std::string ShippedRemoteConfigProfile();
    static std::string ShippedAnalyticsProfile();
    static std::string ShippedAudioAdsProfile();
    // Loads the shipped files (remoteConfigFile instead of the shipped one when given); a bad
    // file is reported and its service keeps what it had. Returns the problems found.
    std::vector<std::string> LoadProfiles(const std::string& remoteConfigFile = "");

private:
    engine::Engine& engine_;
    RemoteConfigService remoteConfig_;
    AnalyticsService analytics_;
    AudioAdsSdk audioAds_;
    engine::AudioPlayer audioAdPlayer_;
};

}  // namespace sdk
