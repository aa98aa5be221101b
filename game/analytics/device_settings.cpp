/*
 * Converts two settings documents, the ad settings by device and the list of low-end models,
 * between JSON text and plain structs. The private readers check type and range as they go and
 * throw a Fault that names the path of the bad value. The public parse functions catch it and
 * return an empty optional with the message, so one bad value rejects the whole document.
 * AdsSettings::Load reads both files through these parsers and records a failure in problem, and
 * BuiltIn keeps one such result for the whole run. The ToJson functions write the same key names
 * that the readers look for.
 */
#include "game/analytics/device_settings.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/json/outside_json.h"
#include "engine/platform/assets_dir.h"

namespace {

using Json = nlohmann::ordered_json;

// Its text becomes the error the caller sees. The parse functions catch std::exception, so errors
// thrown by the JSON library take the same way out.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Pairs the name used in the settings with the matching system text, as in "Android_11" and
// "Android OS 11". AndroidVersionText compares whole names, so a version missing here has no text.
constexpr std::pair<const char*, const char*> kAndroidNames[] = {
    {"Android_5_0", "Android OS 5.0"}, {"Android_5_1", "Android OS 5.1"}, {"Android_6_0", "Android OS 6.0"},
    {"Android_7_0", "Android OS 7.0"}, {"Android_7_1", "Android OS 7.1"}, {"Android_8_0", "Android OS 8.0"},
    {"Android_8_1", "Android OS 8.1"}, {"Android_9_0", "Android OS 9.0"}, {"Android_10", "Android OS 10"},
    {"Android_11", "Android OS 11"},   {"Android_12", "Android OS 12"},
};

// For keys that must be present. The result refers into the given object, so the document must
// outlive it. A missing "Devices" at the top, where path is empty, reports "/Devices: missing".
const Json& member(const Json& object, const char* key, const std::string& path) {
    if (!object.is_object()) throw Fault(path + ": must be an object");
    if (!object.contains(key)) throw Fault(path + "/" + key + ": missing");
    return object.at(key);
}

// An absent key leaves out untouched, so the struct's default stands. A key set to null counts as
// present and is refused.
void readBool(const Json& object, const char* key, bool& out, const std::string& path) {
    if (!object.contains(key)) return;
    const Json& v = object.at(key);
    if (!v.is_boolean()) throw Fault(path + "/" + key + ": must be true or false, got " + v.dump());
    out = v.get<bool>();
}

void readInt(const Json& object, const char* key, int& out, const std::string& path, int min, int max) {
    if (!object.contains(key)) return;
    const Json& v = object.at(key);
    // The type is tested first, so text never reaches the number conversion, and the comparison
    // uses long long so that a value too big for int is refused before it is narrowed. Both bounds
    // are allowed: an AdDelay of 86400 passes and 86401 fails. A value written as 20.0 is refused
    // because JSON holds it as a float.
    if (!v.is_number_integer() || v.get<long long>() < min || v.get<long long>() > max)
        throw Fault(path + "/" + key + ": must be a whole number from " + std::to_string(min) + " to " +
                    std::to_string(max) + ", got " + v.dump());
    out = v.get<int>();
}

// The section itself must exist, but its fields may be left out and then keep the AdsControl
// defaults.
AdsControl readControl(const Json& doc, const char* key, const std::string& path) {
    const Json& j = member(doc, key, path);
    const std::string p = path + "/" + key;
    if (!j.is_object()) throw Fault(p + ": must be an object");
    AdsControl c;
    readInt(j, "AdDelay", c.AdDelay, p, 0, 86400);
    // Unlike AdDelay, this field also accepts -1.
    readInt(j, "firstAppOpenSession", c.firstAppOpenSession, p, -1, 1000000);
    readBool(j, "showAppOpenAfterEveryAd", c.showAppOpenAfterEveryAd, p);
    readBool(j, "banner", c.banner, p);
    readBool(j, "adaptiveBanner", c.adaptiveBanner, p);
    readBool(j, "native", c.native, p);
    readBool(j, "staticAd", c.staticAd, p);
    readBool(j, "interstitialAd", c.interstitialAd, p);
    readBool(j, "RewardedAd", c.RewardedAd, p);
    readBool(j, "RewardedInterstitialAd", c.RewardedInterstitialAd, p);
    readBool(j, "ApplovinAppOpenAd", c.ApplovinAppOpenAd, p);
    readBool(j, "AdmobAppOpenAd", c.AdmobAppOpenAd, p);
    return c;
}

// A missing section is allowed here, in contrast to readControl, and gives a default
// classification.
DeviceLowMemorySettings readClassification(const Json& hw, const char* key, const std::string& path) {
    DeviceLowMemorySettings s;
    if (!hw.contains(key)) return s;
    const Json& j = hw.at(key);
    const std::string p = path + "/" + key;
    if (!j.is_object()) throw Fault(p + ": must be an object");
    readBool(j, "lowEndDevice", s.lowEndDevice, p);
    readBool(j, "limitAds", s.limitAds, p);
    return s;
}

// A missing list gives an empty result, and entries keep the order of the document. A wrong type
// inside an entry throws, so the other entries are lost with it.
std::vector<DeviceEntry> readEntries(const Json& doc, const char* key, const std::string& path) {
    std::vector<DeviceEntry> out;
    if (!doc.contains(key)) return out;
    const Json& list = doc.at(key);
    if (!list.is_array()) throw Fault(path + "/" + key + ": must be a list");
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The index is part of the path, so a bad name in the third Android entry is reported at
        // "/androidSettings/2/os".
        const std::string p = path + "/" + key + "/" + std::to_string(i);
        const Json& e = list[i];
        if (!e.is_object()) throw Fault(p + ": must be an object");
        DeviceEntry entry;
        if (e.contains("os")) {
            // An unknown name is kept: the classification passes over it with a warning.
            if (!e.at("os").is_string()) throw Fault(p + "/os: must be a text");
            entry.os = e.at("os").get<std::string>();
        }
        // A reference into entry, so everything must be written through it before entry is moved
        // into the list.
        DeviceHardwareSettings& hw = entry.deviceHardware;
        if (e.contains("deviceHardware")) {
            const Json& h = e.at("deviceHardware");
            const std::string hp = p + "/deviceHardware";
            if (!h.is_object()) throw Fault(hp + ": must be an object");
            readInt(h, "threshold_SystemMemory", hw.threshold_SystemMemory, hp, 0, 1 << 30);
            hw.onLowMemorySettings = readClassification(h, "onLowMemorySettings", hp);
            readInt(h, "threshold_GraphicsMemory", hw.threshold_GraphicsMemory, hp, 0, 1 << 30);
            hw.onlowGraphicsMemorySettings = readClassification(h, "onlowGraphicsMemorySettings", hp);
            hw.onLowBatterySettings = readClassification(h, "onLowBatterySettings", hp);
        }
        // The battery threshold is read from the entry itself, beside "deviceHardware", and then
        // stored in the hardware struct. Without the key it becomes 20, whatever default the
        // struct has; a key of this name inside "deviceHardware" is not read.
        int battery = 20;
        readInt(e, "threshold_BatteryLevel", battery, p, 0, 100);
        hw.threshold_BatteryLevel = battery;
        out.push_back(std::move(entry));
    }
    return out;
}

// The parser reports failure through its result, and this turns it into a Fault so that syntax
// errors and bad values leave by the same path.
Json parse(const std::string& text) {
    engine::OutsideOrderedJson parsed = engine::ParseOutsideOrderedJson(text);
    if (!parsed.ok()) throw Fault("not valid JSON: " + parsed.error);
    return std::move(parsed.value);
}

// Writes all twelve fields, defaults included. The keys must match those in readControl: since
// absent keys are accepted there, a misspelt one would silently read back as its default.
Json controlJson(const AdsControl& c) {
    return {{"AdDelay", c.AdDelay},
            {"firstAppOpenSession", c.firstAppOpenSession},
            {"showAppOpenAfterEveryAd", c.showAppOpenAfterEveryAd},
            {"banner", c.banner},
            {"adaptiveBanner", c.adaptiveBanner},
            {"native", c.native},
            {"staticAd", c.staticAd},
            {"interstitialAd", c.interstitialAd},
            {"RewardedAd", c.RewardedAd},
            {"RewardedInterstitialAd", c.RewardedInterstitialAd},
            {"ApplovinAppOpenAd", c.ApplovinAppOpenAd},
            {"AdmobAppOpenAd", c.AdmobAppOpenAd}};
}

Json classificationJson(const DeviceLowMemorySettings& s) {
    return {{"lowEndDevice", s.lowEndDevice}, {"limitAds", s.limitAds}};
}

Json entriesJson(const std::vector<DeviceEntry>& entries) {
    Json list = Json::array();
    for (const DeviceEntry& e : entries) {
        const DeviceHardwareSettings& h = e.deviceHardware;
        // The battery threshold is written twice, inside the hardware object and beside it. The
        // outer one is what readEntries takes back.
        list.push_back({{"os", e.os},
                        {"deviceHardware",
                         {{"threshold_SystemMemory", h.threshold_SystemMemory},
                          {"onLowMemorySettings", classificationJson(h.onLowMemorySettings)},
                          {"threshold_GraphicsMemory", h.threshold_GraphicsMemory},
                          {"onlowGraphicsMemorySettings", classificationJson(h.onlowGraphicsMemorySettings)},
                          {"threshold_BatteryLevel", h.threshold_BatteryLevel},
                          {"onLowBatterySettings", classificationJson(h.onLowBatterySettings)}}},
                        {"threshold_BatteryLevel", h.threshold_BatteryLevel}});
    }
    return list;
}

// A file that cannot be opened becomes a Fault with its path, which Load then keeps as the
// problem.
std::string readSettingsFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw Fault(path + ": cannot be opened");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// The comparison is exact and case-sensitive. An empty result means the name is not in the table,
// which is not an error here because readEntries keeps unknown names.
std::optional<std::string> AndroidVersionText(const std::string& osName) {
    for (const auto& [name, text] : kAndroidNames)
        if (osName == name) return std::string(text);
    return std::nullopt;
}

// Accepts "Any" as well as the listed versions, while the Android table has no such entry.
bool IsKnownIosName(const std::string& osName) {
    static const char* names[] = {"Any", "IOS_11", "IOS_12", "IOS_13", "IOS_14", "IOS_15", "IOS_16"};
    for (const char* n : names)
        if (osName == n) return true;
    return false;
}

// On failure error is filled and the half-built settings are dropped; on success error is left as
// it was. The two entry lists may be missing, but the four ad-control sections are required.
std::optional<DeviceSettings> ParseDeviceSettings(const std::string& json, std::string& error) {
    try {
        const Json doc = parse(json);
        if (!doc.is_object()) throw Fault("the document must be a JSON object");
        DeviceSettings s;
        if (doc.contains("platform")) {
            const Json& p = doc.at("platform");
            // The key may be absent, but when present the spelling must match exactly, so "iOS" is
            // refused. The string test comes first so that a number gets this message and not the
            // library's conversion error.
            if (!p.is_string() || (p.get<std::string>() != "Android" && p.get<std::string>() != "Ios"))
                throw Fault("/platform: must be \"Android\" or \"Ios\", got " + p.dump());
            s.platform = p.get<std::string>();
        }
        s.androidSettings = readEntries(doc, "androidSettings", "");
        s.iosSettings = readEntries(doc, "iosSettings", "");
        s.allDevicesSettings = readControl(doc, "allDevicesSettings", "");
        s.lowEndDeviceSettings = readControl(doc, "lowEndDeviceSettings", "");
        s.limitadsettings = readControl(doc, "limitadsettings", "");
        s.lowMemorySettings = readControl(doc, "lowMemorySettings", "");
        return s;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

// An empty list is valid, but the "Devices" key must exist. One element that is not text rejects
// the whole list, reported by index as in "/Devices/3".
std::optional<LowEndDevicesRoot> ParseLowEndDevices(const std::string& json, std::string& error) {
    try {
        const Json doc = parse(json);
        const Json& list = member(doc, "Devices", "");
        if (!list.is_array()) throw Fault("/Devices: must be a list of model names");
        LowEndDevicesRoot root;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!list[i].is_string()) throw Fault("/Devices/" + std::to_string(i) + ": must be a text");
            root.Devices.push_back(list[i].get<std::string>());
        }
        return root;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

// The ordered JSON type keeps the keys in the order written here.
nlohmann::ordered_json ToJson(const DeviceSettings& s) {
    return {{"platform", s.platform},
            {"androidSettings", entriesJson(s.androidSettings)},
            {"iosSettings", entriesJson(s.iosSettings)},
            {"allDevicesSettings", controlJson(s.allDevicesSettings)},
            {"lowEndDeviceSettings", controlJson(s.lowEndDeviceSettings)},
            {"limitadsettings", controlJson(s.limitadsettings)},
            {"lowMemorySettings", controlJson(s.lowMemorySettings)}};
}

nlohmann::ordered_json ToJson(const LowEndDevicesRoot& devices) { return {{"Devices", devices.Devices}}; }

// Standard exceptions do not leave this function, so callers must look at problem to learn whether
// loading worked. The files are read in turn and the first failure ends the work: if the second
// file fails, the device settings already read stay in the result and the device list keeps its
// default.
AdsSettings AdsSettings::Load(const std::string& deviceFile, const std::string& lowEndFile) {
    AdsSettings out;
    try {
        std::string error;
        const auto settings = ParseDeviceSettings(readSettingsFile(deviceFile), error);
        // The file name goes in front because the parser's message holds just the path inside the
        // document.
        if (!settings) throw Fault(deviceFile + ": " + error);
        out.deviceSettings = *settings;
        const auto devices = ParseLowEndDevices(readSettingsFile(lowEndFile), error);
        if (!devices) throw Fault(lowEndFile + ": " + error);
        out.lowEndDevices = *devices;
    } catch (const std::exception& e) {
        out.problem = e.what();
    }
    return out;
}

// The files are read on the first call and the result is kept, a failed one included, so later
// changes to them are not seen. C++ makes this first initialisation happen once even with several
// threads, and the returned reference stays valid until the program shuts down.
const AdsSettings& AdsSettings::BuiltIn() {
    static const AdsSettings builtIn = Load(engine::AssetPath("settings/device_settings.json"),
                                            engine::AssetPath("settings/low_end_devices.json"));
    return builtIn;
}
