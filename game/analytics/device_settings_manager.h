#pragma once
// Decides once per run, before the ad formats start, which formats this device gets: reads the
// device-settings document (the built-in one, or a remote one stored here before), classifies
// the device by its profile and writes the per-format switches of AdConstants.
#include <optional>
#include <string>

#include "engine/object/component.h"
#include "game/analytics/device_settings.h"

namespace engine {
struct DeviceProfile;
}

class DeviceSettingsManager : public engine::Component {
    TT_COMPONENT(DeviceSettingsManager)
public:
    // The document to apply; empty means the built-in one. A fetched remote document is stored here.
    std::string deviceSettingsJson;
    bool showProperity = false;
    bool lowEndDeviceSettings = false;
    bool LimitAdsDeviceSettings = false;
    bool LowMemoryAdsSettings = false;
    bool ShowBanner = false;
    bool ShowNativeBanner = false;
    bool ShowStatic = false;
    bool ShowInterstitial = false;
    bool ShowRewarded = false;
    bool ShowRewardedInterstitial = false;
    bool showAppOpenAd = false;
    int timesApplied = 0;
    // The entry that matched this device ("" when none did).
    std::string currentAndroidDevice;
    std::string currentIosDevice;

    // The settings created under this object when they are applied (empty before).
    std::optional<AdsSettings> _adsSettings;
    LowEndDevicesRoot lowendDevices;

    // Sets the per-format switches of AdConstants; called by the ad controller's start.
    void ApplyDeviceSettings();
    void CheckDevice();
    void SetAdsControl(const DeviceLowMemorySettings& classification);
    void ApplyAllAdsSettings();
    void ApplyLowMemorySettings();
    void ApplyDeviceModelSettings(const std::string& json);

    static void reflect(engine::Reflector<DeviceSettingsManager>& r);

private:
    bool testEntry(const DeviceEntry& entry, const std::string& name, const engine::DeviceProfile& device);
    void ShowReadOnlyProperties();
};
