#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/json/outside_json.h"
#include "fuzz/fuzz_targets.h"
#include "game/analytics/device_settings.h"
#include "game/analytics/firebase_data_fetcher.h"
#include "sdk/services/remote_config_service.h"

namespace fuzz {
namespace {

// A served value as each of the game's readers takes it.
void readServedValue(const sdk::RemoteValue& value) {
    value.asNumber();
    value.asInt();
    value.asBool();
    try {
        FirebaseDataFetcher::ReadGameplaySettings(value.text);
    } catch (const std::runtime_error&) {
        // A refused Gameplay_Settings.
    }
    std::string error;
    if (const auto settings = ParseDeviceSettings(value.text, error)) ToJson(*settings).dump();
    if (const auto devices = ParseLowEndDevices(value.text, error)) ToJson(*devices).dump();
}

// What the game does with the service: dependencies, defaults, a fetch, activation, the values.
void playService(sdk::RemoteConfigService& service) {
    double now = 0.0;
    const auto settle = [&] {
        for (int i = 0; i < 4; ++i) service.pump(now += 100000.0);
    };
    service.checkAndFixDependencies([](sdk::DependencyStatus) {});
    service.setDefaults({{"config_test_int", {"1"}}, {"Gameplay_Settings", {"{}"}}});
    service.fetch(0.0, [](sdk::TaskState) {});
    settle();
    service.activate([](bool) {});
    settle();
    service.fetch(3600.0, [](sdk::TaskState) {});
    settle();
    for (const auto& [key, value] : service.allValues()) readServedValue(value);
    service.value("Gameplay_Settings");
    service.toJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// The first byte picks the reader: the --remote-config file or the driver's remote_config patch.
int RemoteConfig(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    sdk::RemoteConfigService service;
    if (data[0] % 2 == 0) {
        const sdk::RemoteConfigProfileResult file = sdk::parseRemoteConfigProfile(text, "remote_config.json");
        if (!file.profile) return 0;
        sdk::toJson(*file.profile).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (!service.applyProfile(sdk::toJson(*file.profile)).empty()) __builtin_trap();  // what it wrote it reads
    } else {
        const engine::OutsideOrderedJson patch = engine::ParseOutsideOrderedJson(text);
        if (!patch.ok() || !patch.value.is_object() || !service.applyProfile(patch.value).empty()) return 0;
    }
    playService(service);
    return 0;
}

}  // namespace fuzz
