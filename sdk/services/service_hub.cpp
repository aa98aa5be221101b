/*
 * Ties the simulated services to one engine: it gives them the data folder, clock and audio player
 * they need, pumps two of them each frame, and loads their profiles. The callbacks set in the
 * constructor capture the hub, so it must not move; Of() keeps it on the heap, owned by the
 * engine.
 */
#include "sdk/services/service_hub.h"

#include <memory>

#include "engine/audio/audio_module.h"
#include "engine/log/log.h"
#include "engine/platform/assets_dir.h"
#include "engine/runtime/engine.h"

namespace sdk {

ServiceHub::ServiceHub(engine::Engine& engine) : engine_(engine) {
    analytics_.open(engine.options().dataDir);
    analytics_.setClock([this] { return engine_.clock().realtimeSinceStartup(); });
    audioAds_.playClip = [this](const std::string& clip) {
        // The player is made at the first clip, not in the constructor, so the audio module may be
        // added after the hub. While none is attached, each new clip tries again.
        if (!audioAdPlayer_.attached()) {
            if (auto* audio = engine::AudioModule::of(engine_)) audioAdPlayer_ = audio->makePlayer("audio_ad");
        }
        audioAdPlayer_.setClip(clip);
        audioAdPlayer_.play();
    };
    audioAds_.stopClip = [this] { audioAdPlayer_.stop(); };
}

void ServiceHub::endFrame() {
    // Both services get the same reading, so their answers in one frame share one time.
    const double now = engine_.clock().realtimeSinceStartup();
    remoteConfig_.pump(now);
    audioAds_.pump(now);
}

ServiceHub& ServiceHub::Of(engine::Engine& engine) {
    if (auto* existing = engine.module<ServiceHub>()) return *existing;
    auto module = std::make_unique<ServiceHub>(engine);
    // Taken before the move, which empties module but leaves the hub itself where it is.
    ServiceHub& added = *module;
    engine.addModule(std::move(module));
    return added;
}

std::string ServiceHub::ShippedRemoteConfigProfile() { return engine::AssetPath("sim/remote_config.json"); }
std::string ServiceHub::ShippedAnalyticsProfile() { return engine::AssetPath("sim/analytics.json"); }
std::string ServiceHub::ShippedAudioAdsProfile() { return engine::AssetPath("sim/audio_ads.json"); }

std::vector<std::string> ServiceHub::LoadProfiles(const std::string& remoteConfigFile) {
    std::vector<std::string> errors;
    auto take = [&errors](std::vector<std::string> found) {
        for (std::string& e : found) {
            engine::Log::error("services: " + e);
            errors.push_back(std::move(e));
        }
    };
    if (!remoteConfigFile.empty()) {
        // When the given file fails, its problems are returned even if the shipped file then
        // loads. A result that is not empty therefore does not mean the service was left without a
        // new profile.
        std::vector<std::string> found = remoteConfig_.loadProfileFile(remoteConfigFile);
        if (!found.empty()) {
            engine::Log::error("the remote-config simulation " + remoteConfigFile +
                               " is not usable; the shipped one is used instead");
            take(std::move(found));
            take(remoteConfig_.loadProfileFile(ShippedRemoteConfigProfile()));
        }
    } else {
        take(remoteConfig_.loadProfileFile(ShippedRemoteConfigProfile()));
    }
    take(analytics_.loadProfileFile(ShippedAnalyticsProfile()));
    take(audioAds_.loadProfileFile(ShippedAudioAdsProfile()));
    return errors;
}

}  // namespace sdk
