#pragma once
// The device-settings document: per-format switches for all devices and for devices it
// classifies as low-end or as devices whose ads should be limited, judged by the operating
// system's version, memory, graphics memory and battery.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct AdsControl {
    int AdDelay = 1;
    int firstAppOpenSession = 2;
    bool showAppOpenAfterEveryAd = false;
    bool banner = true;
    bool adaptiveBanner = true;
    bool native = true;
    bool staticAd = true;
    bool interstitialAd = true;
    bool RewardedAd = true;
    bool RewardedInterstitialAd = true;
    bool ApplovinAppOpenAd = true;
    bool AdmobAppOpenAd = true;
};

struct DeviceLowMemorySettings {
    bool lowEndDevice = false;
    bool limitAds = false;
};

struct DeviceHardwareSettings {
    int threshold_SystemMemory = 2048;
    DeviceLowMemorySettings onLowMemorySettings;
    int threshold_GraphicsMemory = 512;
    DeviceLowMemorySettings onlowGraphicsMemorySettings;
    int threshold_BatteryLevel = 0;
    DeviceLowMemorySettings onLowBatterySettings;
};

struct DeviceEntry {
    std::string os;  // "Any", "Android_11", ...; kept as written
    DeviceHardwareSettings deviceHardware;
};

struct DeviceSettings {
    std::string platform = "Android";
    std::vector<DeviceEntry> androidSettings;
    std::vector<DeviceEntry> iosSettings;
    AdsControl allDevicesSettings;
    AdsControl lowEndDeviceSettings;
    AdsControl limitadsettings;
    AdsControl lowMemorySettings;
};

struct LowEndDevicesRoot {
    std::vector<std::string> Devices;
};

// The names of the Android versions an entry may give, with the system's own text for each
// ("Android_11" -> "Android OS 11"); "Any" has none.
std::optional<std::string> AndroidVersionText(const std::string& osName);
bool IsKnownIosName(const std::string& osName);

// Reads a document; on the first fault nothing is returned and error names the place.
std::optional<DeviceSettings> ParseDeviceSettings(const std::string& json, std::string& error);
std::optional<LowEndDevicesRoot> ParseLowEndDevices(const std::string& json, std::string& error);
nlohmann::ordered_json ToJson(const DeviceSettings& settings);
nlohmann::ordered_json ToJson(const LowEndDevicesRoot& devices);

// The built-in settings that ship with the game: the document and the model list.
struct AdsSettings {
    DeviceSettings deviceSettings;
    LowEndDevicesRoot lowEndDevices;
    std::string problem;  // empty when both files were read

    static const AdsSettings& BuiltIn();
    static AdsSettings Load(const std::string& deviceFile, const std::string& lowEndFile);
};
