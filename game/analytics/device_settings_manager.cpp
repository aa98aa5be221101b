/*
 * Turns the device-settings document and the device's profile into values of the AdConstants
 * switches. ApplyDeviceSettings chooses the document and leaves it in _adsSettings, from which
 * CheckDevice and the Apply methods read, so it has to run before they can copy any record.
 * CheckDevice compares the device with the entries, and each threshold that is met goes through
 * SetAdsControl. The low-end and limit-ads classifications live in the AdConstants statics and not
 * in this component, so they carry over from one call to the next. ShowReadOnlyProperties finally
 * copies the switches back into the component's fields and logs them.
 */
#include "game/analytics/device_settings_manager.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "engine/log/log.h"
#include "engine/object/reflector.h"
#include "engine/platform/platform.h"
#include "engine/runtime/engine.h"
#include "engine/object/reflection.h"

namespace {

// Compared exactly and with case, so an entry written "any" is treated as a version name and not
// as the fallback.
constexpr const char* kAny = "Any";

std::string lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string banner(const std::string& text) { return "========== " + text + " ============="; }

// The ad layer's switches are reached through its listed statics, by name.
const engine::FieldInfo* adSwitch(const char* name) {
    const engine::TypeInfo* info = engine::StaticRegistry::instance().find("AdConstants");
    // An unlisted type and an unlisted field end the same way, with one error in the log and a
    // null result, so both callers must test the pointer.
    const engine::FieldInfo* field = info ? info->field(name) : nullptr;
    if (!field) engine::Log::error(std::string("Device settings: AdConstants.") + name + " is not listed");
    return field;
}

void setSwitch(const char* name, const engine::Json& value) {
    // The object argument is null because the switch is a static and has no instance. A name that
    // is not listed changes nothing beyond the logged error.
    if (const engine::FieldInfo* f = adSwitch(name)) f->set(nullptr, value);
}

bool getSwitch(const char* name) {
    const engine::FieldInfo* f = adSwitch(name);
    // The type is checked before get<bool>, so a switch that is not listed or does not hold a
    // boolean reads as false.
    return f && f->get(nullptr).is_boolean() && f->get(nullptr).get<bool>();
}

// Every switch of a record; the all-devices record leaves the adaptive-banner and the mobile-ads
// app-open switches as they are.
enum class Switches { All, ButAdaptiveAndMobileAppOpen };

// Writes ten switches for All and eight for the other choice. Each write replaces the current
// value, so when several records are copied in a row the last one decides.
void copyControl(const AdsControl& c, Switches which = Switches::All) {
    const bool all = which == Switches::All;
    setSwitch("showBannerAd", c.banner);
    if (all) setSwitch("showAdaptiveBannerAd", c.adaptiveBanner);
    setSwitch("showNativeBannerAd", c.native);
    setSwitch("showStaticAd", c.staticAd);
    setSwitch("showInterstitialAd", c.interstitialAd);
    setSwitch("showRewardedAd", c.RewardedAd);
    setSwitch("showRewardedInterstitialAd", c.RewardedInterstitialAd);
    setSwitch("showApplovinAppOpen", c.ApplovinAppOpenAd);
    if (all) setSwitch("showAdmobAppOpen", c.AdmobAppOpenAd);
    // This one is an int and not a boolean; it can share setSwitch because the value travels as
    // JSON.
    setSwitch("adDelay", c.AdDelay);
}

const char* yesNo(bool v) { return v ? "True" : "False"; }

}  // namespace

// Takes the stored document if it can be read and the built-in one otherwise, then classifies the
// device. Calling it again starts from a new copy of the built-in settings, but does not clear the
// low-end or limit-ads switches.
void DeviceSettingsManager::ApplyDeviceSettings() {
    ++timesApplied;
    const AdsSettings& builtIn = AdsSettings::BuiltIn();
    // A copy, because the document in it is replaced below and CheckDevice writes its platform,
    // while BuiltIn hands out a const object.
    _adsSettings = builtIn;
    if (!builtIn.problem.empty()) engine::Log::error("Device settings: the built-in settings are not usable: " + builtIn.problem);
    // The built-in document is written out as text and parsed again below, so both sources take
    // the same path. The text stays in the field, which is therefore no longer empty on the next
    // call.
    if (deviceSettingsJson.empty() && builtIn.problem.empty()) deviceSettingsJson = ToJson(builtIn.deviceSettings).dump();
    std::string fault;
    std::optional<DeviceSettings> parsed = ParseDeviceSettings(deviceSettingsJson, fault);
    if (!parsed) {
        // With neither document usable it returns before CheckDevice, so no switch is written and
        // the ad formats keep the values they had.
        if (!builtIn.problem.empty()) {
            engine::Log::error("Device settings: the document is not usable (" + fault + "); every ad format stays on");
            return;
        }
        // A bad remote document must not decide the ads: the built-in one does.
        engine::Log::warning("Device settings: the document is not usable (" + fault +
                             "); the built-in settings are used instead");
        parsed = builtIn.deviceSettings;
    }
    // Must come before CheckDevice, which reads the document from _adsSettings. The model list and
    // the problem text stay those of the built-in settings.
    _adsSettings->deviceSettings = *parsed;
    lowendDevices = builtIn.lowEndDevices;
    CheckDevice();
}

// Runs the memory, graphics and battery tests independently, so one entry can classify the device
// up to three times. The comparisons include the threshold itself: with the default 2048, a device
// reporting 2048 counts as low and one reporting 2049 does not. The result says whether a
// threshold was met, even if the classification behind it has both flags off.
bool DeviceSettingsManager::testEntry(const DeviceEntry& entry, const std::string& name,
                                      const engine::DeviceProfile& device) {
    const DeviceHardwareSettings& hw = entry.deviceHardware;
    bool fired = false;
    if (device.systemMemorySize <= hw.threshold_SystemMemory) {
        engine::Log::info(banner(name + " Has low Ram than threshold"));
        SetAdsControl(hw.onLowMemorySettings);
        fired = true;
    }
    if (device.graphicsMemorySize <= hw.threshold_GraphicsMemory) {
        engine::Log::info(banner(name + " Has low Graphics than threshold"));
        SetAdsControl(hw.onlowGraphicsMemorySettings);
        fired = true;
    }
    // An unknown battery level (-1) is not a low one.
    const double battery = device.batteryLevel;
    // The threshold is a percentage and the level a fraction: a threshold of 15 becomes 0.15, so a
    // level of 0.12 fires and 0.20 does not. The default of 0 fires at a level of exactly 0.
    if (battery >= 0.0 && battery <= static_cast<double>(hw.threshold_BatteryLevel) / 100.0) {
        engine::Log::info(banner(name + " Has low Battery than threshold"));
        SetAdsControl(hw.onLowBatterySettings);
        fired = true;
    }
    return fired;
}

// Goes through the entries in two passes, first those naming a version and then, if none of them
// met a threshold, the "Any" entries.
void DeviceSettingsManager::CheckDevice() {
    if (!_adsSettings) return;
    DeviceSettings& settings = _adsSettings->deviceSettings;
    // This build evaluates the Android list only.
    settings.platform = "Android";
    const engine::DeviceProfile& device = engine().platform().device;
    bool classified = false;
    // Cleared first so that a match from an earlier call does not remain when nothing matches now.
    currentAndroidDevice.clear();
    for (std::size_t i = 0; i < settings.androidSettings.size(); ++i) {
        const DeviceEntry& entry = settings.androidSettings[i];
        if (entry.os == kAny) continue;
        const std::optional<std::string> version = AndroidVersionText(entry.os);
        if (!version) {
            engine::Log::warning("Device settings: androidSettings/" + std::to_string(i) + " has " +
                                 (entry.os.empty() ? std::string("no \"os\"") : "the unknown \"os\" \"" + entry.os + "\"") +
                                 "; it is passed over and the \"Any\" entries decide");
            continue;
        }
        // The version text may stand anywhere in the system's description: "Android_11" gives
        // "Android OS 11", which is found in a longer string that contains it. The loop goes on
        // after a match, so several entries can apply and the last one names currentAndroidDevice.
        if (device.operatingSystem.find(*version) == std::string::npos) continue;
        engine::Log::info(banner(*version + " Detected"));
        currentAndroidDevice = entry.os;
        // testEntry stands on the left of the || so that it runs even when an earlier entry has
        // classified the device; the other way round, its settings would be skipped.
        classified = testEntry(entry, *version, device) || classified;
    }
    // Also reached when a version entry matched but the device was above all its thresholds.
    if (!classified) {
        for (const DeviceEntry& entry : settings.androidSettings)
            if (entry.os == kAny) testEntry(entry, kAny, device);
    }
    if (!(getSwitch("isLowEndDevice") && getSwitch("limitAds"))) ApplyAllAdsSettings();
    // Comes last so that the fields and the report show the switches as this pass leaves them.
    ShowReadOnlyProperties();
}

// A flag can raise its switch but not lower it: false leaves the switch as it is. The records are
// then chosen by the switches and not by the argument, so a classification made earlier is applied
// again here.
void DeviceSettingsManager::SetAdsControl(const DeviceLowMemorySettings& classification) {
    if (classification.lowEndDevice) setSwitch("isLowEndDevice", true);
    if (classification.limitAds) setSwitch("limitAds", true);
    if (!_adsSettings) return;
    if (getSwitch("isLowEndDevice")) {
        engine::Log::info(banner("Applying Low End Settings"));
        copyControl(_adsSettings->deviceSettings.lowEndDeviceSettings);
    }
    // Copied after the low-end record, so when both switches are on the limit-ads values are the
    // ones that remain.
    if (getSwitch("limitAds")) {
        engine::Log::info(banner("Applying limit Ads Settings"));
        copyControl(_adsSettings->deviceSettings.limitadsettings);
    }
}

void DeviceSettingsManager::ApplyAllAdsSettings() {
    if (!_adsSettings) return;
    engine::Log::info("applying all settings");
    copyControl(_adsSettings->deviceSettings.allDevicesSettings, Switches::ButAdaptiveAndMobileAppOpen);
    engine::Log::info("applied all settings");
}

// Copies the low-memory record whole, whatever the device's classification. Nothing in the methods
// here sets LowMemoryAdsSettings back to false.
void DeviceSettingsManager::ApplyLowMemorySettings() {
    if (!_adsSettings) return;
    engine::Log::info(banner("Applying Low Memory Ads Settings"));
    LowMemoryAdsSettings = true;
    copyControl(_adsSettings->deviceSettings.lowMemorySettings);
}

// Marks the device as low-end if its model is on the given list. A list that cannot be read leaves
// lowendDevices and the switches untouched.
void DeviceSettingsManager::ApplyDeviceModelSettings(const std::string& json) {
    std::string fault;
    const std::optional<LowEndDevicesRoot> list = ParseLowEndDevices(json, fault);
    if (!list) {
        engine::Log::warning("Device settings: the low-end model list is not usable: " + fault);
        return;
    }
    lowendDevices = *list;
    const std::string model = engine().platform().device.deviceModel;
    engine::Log::info(banner("Current Device: " + model + json));
    for (const std::string& listed : list->Devices) {
        // Matches a listed name inside the model without regard to case: "abc 12" is found in "XYZ
        // ABC 123". Empty names are skipped because an empty string is found in any text and would
        // match each device.
        if (listed.empty() || lower(model).find(lower(listed)) == std::string::npos) continue;
        engine::Log::info(banner(model + " Falls in low End Devices"));
        // The false does not clear limitAds, and one matching name is enough, so the search ends
        // here.
        SetAdsControl({true, false});
        return;
    }
}

// Reads the switches back into the component's fields first, because the report below is built
// from those fields. LowMemoryAdsSettings is the exception: it has no switch and is shown as
// ApplyLowMemorySettings left it.
void DeviceSettingsManager::ShowReadOnlyProperties() {
    lowEndDeviceSettings = getSwitch("isLowEndDevice");
    LimitAdsDeviceSettings = getSwitch("limitAds");
    ShowBanner = getSwitch("showBannerAd");
    ShowNativeBanner = getSwitch("showNativeBannerAd");
    ShowStatic = getSwitch("showStaticAd");
    ShowInterstitial = getSwitch("showInterstitialAd");
    ShowRewarded = getSwitch("showRewardedAd");
    ShowRewardedInterstitial = getSwitch("showRewardedInterstitialAd");
    showAppOpenAd = getSwitch("showApplovinAppOpen");
    showProperity = true;
    std::ostringstream report;
    report << "<================ Current Ads Settings ================>\nIs Low End: " << yesNo(lowEndDeviceSettings)
           << "\nIs Limit Ads: " << yesNo(LimitAdsDeviceSettings) << "\nIs Low Memory Ads: " << yesNo(LowMemoryAdsSettings)
           << "\nShow Banner Ads: " << yesNo(ShowBanner) << "\nshow Native Banner Ad: " << yesNo(ShowNativeBanner)
           << "\nShow Static Ad: " << yesNo(ShowStatic) << "\nShow Interstitial Ad: " << yesNo(ShowInterstitial)
           << "\nShow Rewarded Ad: " << yesNo(ShowRewarded)
           << "\nShow Rewarded Interstitial Ad: " << yesNo(ShowRewardedInterstitial)
           << "\nShow App Open Ad: " << yesNo(showAppOpenAd) << "\n<================ End ================>";
    engine::Log::info(report.str());
}

// The strings are the names the members are listed under, separate from the C++ names, so renaming
// a member here does not rename it for code that looks it up by text.
void DeviceSettingsManager::reflect(engine::Reflector<DeviceSettingsManager>& r) {
    r.field("deviceSettingsJson", &DeviceSettingsManager::deviceSettingsJson)
        .field("showProperity", &DeviceSettingsManager::showProperity)
        .field("lowEndDeviceSettings", &DeviceSettingsManager::lowEndDeviceSettings)
        .field("LimitAdsDeviceSettings", &DeviceSettingsManager::LimitAdsDeviceSettings)
        .field("LowMemoryAdsSettings", &DeviceSettingsManager::LowMemoryAdsSettings)
        .field("ShowBanner", &DeviceSettingsManager::ShowBanner)
        .field("ShowNativeBanner", &DeviceSettingsManager::ShowNativeBanner)
        .field("ShowStatic", &DeviceSettingsManager::ShowStatic)
        .field("ShowInterstitial", &DeviceSettingsManager::ShowInterstitial)
        .field("ShowRewarded", &DeviceSettingsManager::ShowRewarded)
        .field("ShowRewardedInterstitial", &DeviceSettingsManager::ShowRewardedInterstitial)
        .field("showAppOpenAd", &DeviceSettingsManager::showAppOpenAd)
        .field("timesApplied", &DeviceSettingsManager::timesApplied)
        .field("currentAndroidDevice", &DeviceSettingsManager::currentAndroidDevice)
        .method("ApplyDeviceSettings", &DeviceSettingsManager::ApplyDeviceSettings)
        .method("ApplyAllAdsSettings", &DeviceSettingsManager::ApplyAllAdsSettings)
        .method("ApplyLowMemorySettings", &DeviceSettingsManager::ApplyLowMemorySettings)
        .method("ApplyDeviceModelSettings", &DeviceSettingsManager::ApplyDeviceModelSettings);
}
