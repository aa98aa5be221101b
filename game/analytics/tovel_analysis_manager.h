#pragma once
// Brings up the analytics and remote-configuration services on the persistent ad object, tells
// the scene when each is usable, hands fetched remote entries to their handlers, and sends the
// ad analytics.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/object/component.h"
#include "game/core/callback_hook.h"
#include "game/analytics/firebase_remote_data.h"
#include "sdk/mediation/ad_types.h"

namespace sdk {
enum class TaskState;
class AnalyticsService;
class RemoteConfigService;
}  // namespace sdk

class TovelAnalysisManager : public engine::Component {
    TT_COMPONENT(TovelAnalysisManager)
public:
    enum AnalyticsType {
        EngineAnalytics = 0,
        AnalyticsService = 1,
        OtherBackEnd = 2,
        NoAnalytics = 3,
    };

    using RemoteValues = std::map<std::string, std::string>;
    // Every remote key with its text, once a fetch is delivered; the ad controller listens.
    static CallbackHook<const RemoteValues&> OnRemoteValuesDelivered;

    static constexpr const char* kDeviceSettingsEntry = "Device_Settings";
    static constexpr const char* kLowEndDevicesEntry = "LowEndDevices";
    static constexpr const char* kMediationPlatform = "AppLovin";
    static constexpr float kSoundRuleDelaySeconds = 10.0f;

    static engine::Ref<TovelAnalysisManager> Instance;
    // The manager; logs an error and gives null when there is none.
    static TovelAnalysisManager* instance();

    AnalyticsType analyticsType = AnalyticsService;
    bool sendAnalytics = true;
    std::vector<FirebaseRemoteData> remote_Data;
    FirebaseRemoteData remote_adsSettings;
    FirebaseRemoteData remote_LowEndDevices;
    // Scene listeners: services up, then remote values usable.
    CallbackHook<> OnFirebaseInitialized;
    CallbackHook<> OnRemoteConfigInitialized;

    void FetchFireBase();
    void FetchComplete(sdk::TaskState state);
    void OnRemoteDataFetched();
    void OnFetchAdsSettings(const FirebaseRemoteData& entry);
    void OnFetchLowEndDevicesSettings(const FirebaseRemoteData& entry);
    void TrosFactor(const FirebaseRemoteData& entry);
    void tRoasValeue(const FirebaseRemoteData& entry);
    void wait();

    void AdAnalysis(const std::string& eventName);
    // `country`: where the ad was shown, as the mediation SDK tells the ad controller.
    void PaidAdAnalytics(const std::string& adString, const sdk::AdInfo& adInfo, const std::string& country);

    void Awake() override;
    void Start() override;

    static void reflect(engine::Reflector<TovelAnalysisManager>& r);

private:
    static void setAdStatic(const char* field, const nlohmann::json& value);
    sdk::AnalyticsService& analytics() const;
    sdk::RemoteConfigService& remoteConfig() const;
    void SetupPluginRemoteData();
    void callHandlers(const FirebaseRemoteData& entry);
    void sendAdEvent(const std::string& eventName);
};
