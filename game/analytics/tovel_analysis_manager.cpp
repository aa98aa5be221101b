/*
 * Starts the analytics and remote-config services, spreads fetched values over the entries in
 * remote_Data, and forwards ad events to the back end chosen by analyticsType. Awake claims the
 * shared Instance and Start runs the dependency check. FetchFireBase begins a fetch whose result
 * goes through FetchComplete to OnRemoteDataFetched, which updates matching entries, runs their
 * named handlers and then hands the whole key-to-text map to OnRemoteValuesDelivered. Handlers can
 * pass a value on to the DeviceSettingsManager on the same object or to static ad fields found by
 * name. Ad events are dropped while sendAnalytics is false.
 */
#include "game/analytics/tovel_analysis_manager.h"

#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/json/outside_json.h"
#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/runtime/engine.h"
#include "game/core/run_state.h"
#include "game/analytics/analytics_manager.h"
#include "game/analytics/device_settings.h"
#include "game/analytics/device_settings_manager.h"
#include "game/core/reflected_call.h"
#include "game/core/log_colour.h"
#include "sdk/services/service_hub.h"

engine::Ref<TovelAnalysisManager> TovelAnalysisManager::Instance;
CallbackHook<const TovelAnalysisManager::RemoteValues&> TovelAnalysisManager::OnRemoteValuesDelivered;

namespace {
// Registers the reset during static initialisation, so that a run-state reset drops both the
// static Instance and the listeners instead of carrying them into the next run. The bool exists
// only to make that registration happen.
[[maybe_unused]] const bool kTovelAnalysisManagerRunStateListed = game::ListRunStateReset([] {
    TovelAnalysisManager::Instance.reset();
    TovelAnalysisManager::OnRemoteValuesDelivered.clear();
});

std::string red(const std::string& text) { return game::core::colorize(text, "Red", true); }
std::string green(const std::string& text) { return game::core::colorize(text, "Green", true); }

}  // namespace

TovelAnalysisManager* TovelAnalysisManager::instance() {
    if (!Instance) {
        engine::Log::error(
            "TovelAnalysisManager instance is null. Make sure the instance is initialized before accessing it.");
        return nullptr;
    }
    return Instance.get();
}

// Both accessors look the service up through the engine on each call, so this class keeps no
// service pointer that could outlive the hub.
sdk::AnalyticsService& TovelAnalysisManager::analytics() const { return sdk::ServiceHub::Of(engine()).analytics(); }
sdk::RemoteConfigService& TovelAnalysisManager::remoteConfig() const {
    return sdk::ServiceHub::Of(engine()).remoteConfig();
}

// The first instance to wake keeps the role. A later one destroys its whole game object, not just
// this component, and leaves Instance alone.
void TovelAnalysisManager::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
}

void TovelAnalysisManager::Start() {
    engine::Log::info("Checking Dependencies");
    engine::Ref<TovelAnalysisManager> self(this);
    // The callback captures a Ref instead of a bare this and tests it first, so an answer that
    // arrives after the component is gone does nothing.
    remoteConfig().checkAndFixDependencies([self](sdk::DependencyStatus status) {
        if (!self) return;
        try {
            // Requested before the status is looked at, so it also happens when dependencies are
            // missing. If it throws, the status is not evaluated and sendAnalytics stays as it
            // was.
            self->analytics().setCrashlyticsCollectionEnabled(true);
            if (status == sdk::DependencyStatus::Available) {
                self->sendAnalytics = true;
                engine::Log::info("Analytics services are ready");
            } else {
                engine::Log::error(std::string("Could not resolve all analytics dependencies: ") +
                                   sdk::dependencyStatusName(status));
            }
        } catch (const std::exception& e) {
            engine::Log::error(std::string("Analytics bring-up failed: ") + e.what());
        }
        // Placed after the try block so that listeners are told on each outcome: available,
        // unavailable or exception. The event therefore means that the check has finished, not
        // that it succeeded.
        self->OnFirebaseInitialized.invoke();
    });
    // Not awaited: the entries are built before the services are known to be up.
    SetupPluginRemoteData();
}

// Fills the two entries from the built-in ad settings. Without a DeviceSettingsManager on this
// object both stay as they were. If the built-in settings report a problem, the entries are still
// set, but with empty JSON, and both error lines below are logged.
void TovelAnalysisManager::SetupPluginRemoteData() {
    auto* devices = GetComponent<DeviceSettingsManager>();
    if (!devices) return;
    const AdsSettings& builtIn = AdsSettings::BuiltIn();
    const std::string deviceJson = builtIn.problem.empty() ? ToJson(builtIn.deviceSettings).dump() : "";
    const std::string lowEndJson = builtIn.problem.empty() ? ToJson(builtIn.lowEndDevices).dump() : "";
    // The last member lists handler names. They must match the strings compared in callHandlers,
    // or the value reaches no handler.
    remote_adsSettings = {kDeviceSettingsEntry, FirebaseRemoteData::JSON, 0, "", false, deviceJson, {"OnFetchAdsSettings"}};
    remote_LowEndDevices = {kLowEndDevicesEntry, FirebaseRemoteData::JSON, 0, "", false, lowEndJson,
                            {"OnFetchLowEndDevicesSettings"}};
    if (deviceJson.empty()) engine::Log::error("Json Devices Formatting Failed");
    else engine::Log::info("Defaul Device Json Settings " + deviceJson);
    if (lowEndJson.empty()) engine::Log::error("Json Low End Formatting Failed");
    else engine::Log::info("Defaul Low End Json Settings " + lowEndJson);
}

void TovelAnalysisManager::FetchFireBase() {
    try {
        engine::Ref<TovelAnalysisManager> self(this);
        remoteConfig().fetch(0.0, [self](sdk::TaskState state) {
            if (self) self->FetchComplete(state);
        });
    } catch (const std::exception& e) {
        engine::Log::error(e.what());
    }
}

// The task state only picks the first log line; the branch taken depends on the last-fetch status
// held by the service. Each branch calls OnRemoteDataFetched, so handlers also run after a failed
// fetch, with whatever values the service then holds. Pending is the one status that does not
// invoke OnRemoteConfigInitialized.
void TovelAnalysisManager::FetchComplete(sdk::TaskState state) {
    try {
        if (state == sdk::TaskState::Cancelled) engine::Log::info("Fetch canceled.");
        else if (state == sdk::TaskState::Faulted) engine::Log::info("Fetch encountered an error.");
        else engine::Log::info("Fetch completed successfully!");
        const sdk::LastFetchInfo& info = remoteConfig().lastFetchInfo();
        switch (info.status) {
            case sdk::LastFetchStatus::Success:
                // This lambda captures nothing and goes through Instance, so a manager that is
                // gone by then gives a logged time of 0 instead of a null access.
                remoteConfig().activate([](bool) {
                    engine::Log::info("Remote data loaded and ready (last fetch time " +
                                      std::to_string(Instance ? Instance->remoteConfig().lastFetchInfo().fetchTime : 0.0) + ").");
                });
                // On success the entries are updated before OnRemoteConfigInitialized is invoked,
                // so its listeners can read the new values. The failure branch invokes the event
                // first.
                OnRemoteDataFetched();
                OnRemoteConfigInitialized.invoke();
                break;
            case sdk::LastFetchStatus::Failure:
            case sdk::LastFetchStatus::NoFetchYet:
                engine::Log::info(red("Remote config fetch failed: the local JSON is in use"));
                OnRemoteConfigInitialized.invoke();
                if (info.reason == sdk::FetchFailureReason::Throttled)
                    engine::Log::info("Fetch throttled until " + std::to_string(info.throttledEndTime));
                else
                    engine::Log::info("Fetch failed for unknown reason");
                OnRemoteDataFetched();
                break;
            case sdk::LastFetchStatus::Pending:
                engine::Log::info("Latest Fetch call still pending.");
                OnRemoteDataFetched();
                break;
        }
    } catch (const std::exception& e) {
        engine::Log::error(e.what());
    }
}

// Stores each value in the matching entries before calling their handlers, because the handlers
// read it from the entry. An exception skips both OnRemoteValuesDelivered and the delayed wait,
// but entries already updated and handlers already run are not rolled back.
void TovelAnalysisManager::OnRemoteDataFetched() {
    RemoteValues handed;
    try {
        for (const auto& [key, value] : remoteConfig().allValues()) {
            handed[key] = value.text;
            for (FirebaseRemoteData& entry : remote_Data) {
                // The remote key must occur inside the entry's name, not the other way round: key
                // "Device" matches an entry named "Device_Settings", while key "Device_Settings_2"
                // does not. One key can therefore update several entries.
                if (entry.name.find(key) == std::string::npos) continue;
                switch (entry.type) {
                    case FirebaseRemoteData::NUMBER:
                        entry.DefaultValue_Number = value.asInt();
                        break;
                    case FirebaseRemoteData::STRING: entry.DefaultValue_String = value.text; break;
                    case FirebaseRemoteData::BOOLEAN: entry.DefaultValue_Boolean = value.asBool(); break;
                    case FirebaseRemoteData::JSON: entry.DefaultValue_Json = value.text; break;
                }
                callHandlers(entry);
            }
        }
    } catch (const std::exception& e) {
        engine::Log::error(e.what());
        engine::Log::info(red(std::string("Remote values not delivered (") + e.what() + "): the local JSON stays in use"));
        return;
    }
    OnRemoteValuesDelivered.invoke(handed);
    engine::Log::info(green("Custom remote values fetched"));
    // Runs 10 seconds after the delivery, and each completed delivery schedules it again.
    Invoke("wait", kSoundRuleDelaySeconds, [this] { wait(); });
}

// Calls the handlers in list order by comparing names. An empty list does nothing, a repeated name
// runs twice, and an unknown one only logs a warning. A new handler needs a branch here as well as
// its own function.
void TovelAnalysisManager::callHandlers(const FirebaseRemoteData& entry) {
    for (const std::string& handler : entry.onFetched) {
        if (handler == "OnFetchAdsSettings") OnFetchAdsSettings(entry);
        else if (handler == "OnFetchLowEndDevicesSettings") OnFetchLowEndDevicesSettings(entry);
        else if (handler == "TrosFactor") TrosFactor(entry);
        else if (handler == "tRoasValeue") tRoasValeue(entry);
        else engine::Log::warning("remote entry " + entry.name + ": no handler named " + handler);
    }
}

void TovelAnalysisManager::OnFetchAdsSettings(const FirebaseRemoteData& entry) {
    engine::Log::info(green("Android Ads Settings Fetched Sucessfully Data: " + engine::ShownText(entry.DefaultValue_Json)));
    if (auto* devices = GetComponent<DeviceSettingsManager>()) devices->deviceSettingsJson = entry.DefaultValue_Json;
}

void TovelAnalysisManager::OnFetchLowEndDevicesSettings(const FirebaseRemoteData& entry) {
    engine::Log::info(green("Low End Devices Ads Settings Fetched Sucessfully Data: " + engine::ShownText(entry.DefaultValue_Json)));
}

// The ad state lives in the ad folder above this one: its statics are set by their listed names.
void TovelAnalysisManager::TrosFactor(const FirebaseRemoteData& entry) {
    setAdStatic("tRoasfactor", entry.DefaultValue_Number);
}

void TovelAnalysisManager::tRoasValeue(const FirebaseRemoteData& entry) {
    // Only the number 1 selects 0.01; 0, 2 or a negative number all give 0.001.
    setAdStatic("tRoasValue", entry.DefaultValue_Number == 1 ? 0.01f : 0.001f);
}

// Writes through the reflected setter, with a null object because the field is static. A missing
// type, field or setter ends in a warning. During a delivery, an exception from the setter reaches
// the catch in OnRemoteDataFetched and ends that delivery.
void TovelAnalysisManager::setAdStatic(const char* field, const nlohmann::json& value) {
    const engine::TypeInfo* type = engine::StaticRegistry::instance().find("AdConstants");
    const engine::FieldInfo* info = type ? type->field(field) : nullptr;
    if (!info || !info->set) {
        engine::Log::warning(std::string("remote value for AdConstants.") + field + " has nowhere to go");
        return;
    }
    info->set(nullptr, value);
}

void TovelAnalysisManager::wait() { game::core::callOnFirst("Startobject", "soundRemoteFunc"); }

// --- ad events -----------------------------------------------------------------------------

void TovelAnalysisManager::AdAnalysis(const std::string& eventName) {
    if (!sendAnalytics) return;
    sendAdEvent(eventName);
}

// Relies on the caller having tested sendAnalytics. For AnalyticsService the text is the event's
// own name; for EngineAnalytics it is a parameter value under the fixed event Ads_Analysis.
void TovelAnalysisManager::sendAdEvent(const std::string& eventName) {
    switch (analyticsType) {
        case EngineAnalytics: analytics().customEvent("Ads_Analysis", {{AnalyticsManager::kAppVersion, eventName}}); return;
        case AnalyticsService:
            try {
                analytics().logEvent(eventName);
            } catch (const std::exception& e) {
                engine::Log::error(std::string("analytics: ") + e.what());
            }
            return;
        case NoAnalytics: engine::Log::info("No analytics sent"); return;
        case OtherBackEnd: return;
    }
}

void TovelAnalysisManager::PaidAdAnalytics(const std::string& adString, const sdk::AdInfo& adInfo,
                                           const std::string& country) {
    if (!sendAnalytics) return;
    switch (analyticsType) {
        case AnalyticsService:
            try {
                // The currency is a constant in this branch, and country is not used here.
                analytics().logEvent("paid_ad_impressions_new", {{"ad_platform", kMediationPlatform},
                                                                 {"ad_source", adInfo.networkName},
                                                                 {"ad_unit_name", adInfo.adUnitId},
                                                                 {"ad_format", adString},
                                                                 {"value", adInfo.revenue},
                                                                 {"currency", "USD"}});
                engine::Log::info("mz paid event sent");
            } catch (const std::exception& e) {
                engine::Log::error(std::string("analytics: ") + e.what());
            }
            return;
        case EngineAnalytics: {
            analytics().customEvent("paid_ad_impressions", {{"valueMicros", adInfo.revenue},
                                                            {"currency", country},
                                                            {"precision", adInfo.revenuePrecision},
                                                            {"network", adInfo.networkName}});
            return;
        }
        case NoAnalytics: engine::Log::info("No analytics sent"); return;
        case OtherBackEnd: return;
    }
}

// The strings are the names by which reflection finds these members, so a renamed string breaks
// lookups that use the old one. The fetch handlers are not listed because callHandlers calls them
// directly.
void TovelAnalysisManager::reflect(engine::Reflector<TovelAnalysisManager>& r) {
    r.field("analyticsType", &TovelAnalysisManager::analyticsType)
        .field("sendAnalytics", &TovelAnalysisManager::sendAnalytics)
        .field("remote_Data", &TovelAnalysisManager::remote_Data)
        .field("remote_adsSettings", &TovelAnalysisManager::remote_adsSettings)
        .field("remote_LowEndDevices", &TovelAnalysisManager::remote_LowEndDevices)
        .method("FetchFireBase", &TovelAnalysisManager::FetchFireBase)
        .method("OnRemoteDataFetched", &TovelAnalysisManager::OnRemoteDataFetched)
        .method("wait", &TovelAnalysisManager::wait)
        .method("AdAnalysis", static_cast<void (TovelAnalysisManager::*)(const std::string&)>(
                                  &TovelAnalysisManager::AdAnalysis));
}
