/*
 * Starts the ad layer in a fixed order: SDK module, ad ids, simulation profile, service profiles,
 * static fields, then driver commands. Bad settings stop the start with an exception, whereas a
 * bad simulation profile is only logged and replaced by the shipped one.
 */
#include "engine/platform/assets_dir.h"
#include "game/ads/ads_setup.h"

#include <stdexcept>

#include "engine/automation/driver.h"
#include "engine/automation/platform_commands.h"
#include "engine/log/log.h"
#include "engine/runtime/command_line.h"
#include "engine/runtime/engine.h"
#include "game/ads/ad_constants.h"
#include "game/ads/ad_sdk_module.h"
#include "game/ads/ads_commands.h"
#include "game/ads/ads_ids.h"
#include "game/ads/app_open_ad_manager.h"
#include "game/ads/service_commands.h"
#include "sdk/services/service_hub.h"

std::vector<std::string> LoadAdsProfile(engine::Engine& engine, const std::string& path) {
    sdk::MediationSdk& sdk = AdSdkModule::Sdk(engine);
    std::vector<std::string> errors = sdk.loadProfileFile(path);
    // A failing shipped profile is not tried again, since the fallback would be the same file.
    if (errors.empty() || path == ShippedAdsProfile()) return errors;
    engine::Log::error("the ad simulation profile " + path + " is not usable; the shipped profile " +
                       ShippedAdsProfile() + " is used instead");
    sdk.loadProfileFile(ShippedAdsProfile());
    // These are the problems of the requested file, so a non-empty result tells the caller that
    // its own profile was not taken, even though the fallback was loaded.
    return errors;
}

void RegisterAds(engine::Engine& engine, const engine::CommandLine& options) {
    // Called for its effect alone; the result is dropped.
    AdSdkModule::Of(engine);
    const std::vector<std::string> settingsErrors = AdsIds::LoadFile();
    if (!settingsErrors.empty()) {
        std::string message = "bad ads settings:";
        // Each problem gets its own indented line, so two problems give a three-line message.
        for (const std::string& e : settingsErrors) message += "\n  " + e;
        throw std::runtime_error(message);
    }
    LoadAdsProfile(engine, options.adsProfile.empty() ? ShippedAdsProfile() : options.adsProfile);
    sdk::ServiceHub::Of(engine).LoadProfiles(options.remoteConfigProfile);
    AdConstants::RegisterStatics();
    AppOpenAdManager::RegisterStatics();
    // A run without an automation driver skips the commands but has the rest of the ad layer.
    if (auto* driver = engine.module<engine::AutomationDriver>()) {
        AddAdsCommands(engine, *driver);
        AddServiceCommands(engine, *driver);
        engine::AddPlatformCommands(engine, *driver);
    }
}

std::string ShippedAdsProfile() { return engine::AssetPath("sim/ads.json"); }
