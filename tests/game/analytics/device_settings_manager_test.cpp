// The device classification: which record decides the ad switches for which device.
#include <gtest/gtest.h>

#include <string>

#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/platform/platform.h"
#include "engine/runtime/engine.h"
#include "game/ads/ad_constants.h"
#include "game/analytics/device_settings_manager.h"

namespace {

using OrderedJson = nlohmann::ordered_json;

// Gives the switches one common value so that a test can turn single ones off afterwards;
// RewardedAd stays true whatever "on" says. The delay doubles as a label: every record in
// document() gets its own, so the AdDelay that ends up in AdConstants tells which record was
// written last.
OrderedJson control(bool on, int delay) {
    return {{"AdDelay", delay},        {"banner", on},           {"adaptiveBanner", on},
            {"native", on},            {"staticAd", on},         {"interstitialAd", on},
            {"RewardedAd", true},      {"RewardedInterstitialAd", on}, {"ApplovinAppOpenAd", on},
            {"AdmobAppOpenAd", on}};
}

// One entry of androidSettings. The two flags take effect only through the system memory rule, at
// 2048; the graphics rule classifies nothing even when met, and the battery rule can only limit
// ads. The battery threshold is in percent while the device reports a fraction, so 0.15 counts as
// 15 and falls under the default of 20.
OrderedJson entry(const std::string& os, bool lowEnd, bool limit, int battery = 20) {
    const OrderedJson cls = {{"lowEndDevice", lowEnd}, {"limitAds", limit}};
    const OrderedJson none = {{"lowEndDevice", false}, {"limitAds", false}};
    OrderedJson e = {{"deviceHardware",
               {{"threshold_SystemMemory", 2048},
                {"onLowMemorySettings", cls},
                {"threshold_GraphicsMemory", 512},
                {"onlowGraphicsMemorySettings", none},
                {"onLowBatterySettings", {{"lowEndDevice", false}, {"limitAds", true}}}}},
              {"threshold_BatteryLevel", battery}};
    // An empty name leaves the key out altogether, which is how a test gets an entry with a
    // missing OS rather than an unknown one.
    if (!os.empty()) e["os"] = os;
    return e;
}

// All devices: everything on, delay 1. Low end: native off, delay 5. Limited: interstitial off, delay 9.
std::string document(const OrderedJson& androidEntries) {
    // The adaptive banner goes off here along with the native ad because the two behave
    // differently later: the all-devices record turns native back on but does not touch the
    // adaptive banner. That difference shows that both records were applied, and in which order.
    OrderedJson low = control(true, 5);
    low["native"] = false;
    low["adaptiveBanner"] = false;
    OrderedJson limited = control(true, 9);
    limited["interstitialAd"] = false;
    return OrderedJson{{"platform", "Android"},
                {"androidSettings", androidEntries},
                {"iosSettings", OrderedJson::array()},
                {"allDevicesSettings", control(true, 1)},
                {"lowEndDeviceSettings", low},
                {"limitadsettings", limited},
                {"lowMemorySettings", control(true, 3)}}
        .dump();
}

// AdConstants is static and outlives a test, so it is reset both before and after each one. The
// engine and its device profile belong to the fixture and start fresh.
class DeviceSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        AdConstants::ResetToInitialValues();
        AdConstants::RegisterStatics();
        manager = engine.world().CreateObject("AdObject")->AddComponent<DeviceSettingsManager>();
        // A device that no rule of entry() catches: memory is above both thresholds and the
        // battery is nearly full. Each test lowers only the value it is about.
        device().operatingSystem = "Android OS 9 / API-28";
        device().systemMemorySize = 4096;
        device().graphicsMemorySize = 2048;
        device().batteryLevel = 0.9f;
        // Taken last, so that lines logged while setting up cannot satisfy a later logged() check.
        mark = engine::Log::count();
    }
    void TearDown() override { AdConstants::ResetToInitialValues(); }

    engine::DeviceProfile& device() { return engine.platform().device; }
    // Searches for a part of a line, and only among lines written since the mark. A test that
    // applies settings several times has to move the mark forward each time.
    bool logged(const std::string& part) const {
        for (const auto& line : engine::Log::since(mark))
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }

    engine::Engine engine;
    DeviceSettingsManager* manager = nullptr;
    std::size_t mark = 0;
};

// The entries, memory and battery are what goes in; the remaining fields are the AdConstants
// values expected afterwards.
struct Case {
    const char* name;
    OrderedJson entries;
    int memory;
    float battery;
    bool lowEnd, limited;
    int adDelay;
    bool native, adaptive, interstitial;
};

// "low end" traced: 1500 is under 2048, so the low-end record sets delay 5 with native and
// adaptive off, then the all-devices record sets delay 1 and native on, leaving adaptive off. With
// both flags the limited record has the last word, hence delay 9 and no interstitial. A low
// battery alone sets limitAds, yet the all-devices values stand. A battery of -1 means unknown and
// must not count as below 20.
TEST_F(DeviceSettingsTest, ClassificationPicksTheRecordThatDecides) {
    const Case cases[] = {
        // Low end only: the all-devices record overwrites it, but for the two switches it leaves alone.
        {"low end", OrderedJson::array({entry("Any", true, false)}), 1500, 0.9f, true, false, 1, true, false, true},
        {"low end and limited", OrderedJson::array({entry("Any", true, true)}), 1500, 0.9f, true, true, 9, true, true, false},
        {"plenty of memory", OrderedJson::array({entry("Any", true, false)}), 4096, 0.9f, false, false, 1, true, true, true},
        {"battery 15 %", OrderedJson::array({entry("Any", false, false)}), 4096, 0.15f, false, true, 1, true, true, true},
        {"battery 25 %", OrderedJson::array({entry("Any", false, false)}), 4096, 0.25f, false, false, 1, true, true, true},
        {"unknown battery", OrderedJson::array({entry("Any", false, false)}), 4096, -1.0f, false, false, 1, true, true, true},
    };
    for (const Case& c : cases) {
        // The same manager serves all cases, and not every record writes every switch, so a value
        // from the case before could otherwise show through.
        AdConstants::ResetToInitialValues();
        device().systemMemorySize = c.memory;
        device().batteryLevel = c.battery;
        manager->deviceSettingsJson = document(c.entries);
        manager->ApplyDeviceSettings();
        EXPECT_EQ(AdConstants::isLowEndDevice, c.lowEnd) << c.name;
        EXPECT_EQ(AdConstants::limitAds, c.limited) << c.name;
        EXPECT_EQ(AdConstants::adDelay, c.adDelay) << c.name;
        EXPECT_EQ(AdConstants::showNativeBannerAd, c.native) << c.name;
        EXPECT_EQ(AdConstants::showAdaptiveBannerAd, c.adaptive) << c.name;
        EXPECT_EQ(AdConstants::showInterstitialAd, c.interstitial) << c.name;
        EXPECT_TRUE(manager->showProperity) << c.name;
    }
}

TEST_F(DeviceSettingsTest, AnAndroid11DeviceMatchesItsEntryAndFallsBackToAnyWhenItClassifiesNothing) {
    device().operatingSystem = "Android OS 11 / API-30 (RP1A)";
    // Chosen to lie between the two thresholds: above the 1024 of the Android_11 entry and below
    // the 2048 of "Any", so only the second entry can classify the device.
    device().systemMemorySize = 1500;
    OrderedJson eleven = entry("Android_11", true, true);
    eleven["deviceHardware"]["threshold_SystemMemory"] = 1024;  // 1500 MB is not low for this entry
    manager->deviceSettingsJson = document(OrderedJson::array({eleven, entry("Any", true, false)}));
    manager->ApplyDeviceSettings();
    EXPECT_EQ(manager->currentAndroidDevice, "Android_11");
    EXPECT_TRUE(logged("========== Android OS 11 Detected ============="));
    // The "Any" entry decided: low end, not limited.
    EXPECT_TRUE(AdConstants::isLowEndDevice);
    // The Android_11 entry would have limited the ads, so false here proves that its flags were
    // not used.
    EXPECT_FALSE(AdConstants::limitAds);
    EXPECT_TRUE(logged("========== Any Has low Ram than threshold ============="));
}

TEST_F(DeviceSettingsTest, AnUnknownOrMissingOsFallsBackToTheAnyEntriesWithAWarning) {
    device().systemMemorySize = 1000;
    // The first pass has an OS name that is not known, the second has no "os" key at all.
    for (const char* os : {"Android_99", ""}) {
        AdConstants::ResetToInitialValues();
        mark = engine::Log::count();
        // Only the first entry asks for limited ads, which makes limitAds the sign of which entry
        // decided.
        manager->deviceSettingsJson = document(OrderedJson::array({entry(os, true, true), entry("Any", true, false)}));
        manager->ApplyDeviceSettings();
        EXPECT_TRUE(AdConstants::isLowEndDevice) << os;
        EXPECT_FALSE(AdConstants::limitAds) << os << ": the unknown entry classified nothing";
        EXPECT_TRUE(logged("androidSettings/0 has")) << os;
        EXPECT_TRUE(logged("the \"Any\" entries decide")) << os;
    }
}

TEST_F(DeviceSettingsTest, AMalformedDocumentFallsBackToTheBuiltInOneNamingTheFault) {
    // The faults are of different kinds: broken syntax, a missing record, a whole document spoilt
    // by its first character, and a platform that is not accepted. Each must be named in the log,
    // by its place in the document when the text parses.
    const struct {
        std::string json;
        const char* fault;
    } cases[] = {
        {"{not json", "not valid JSON"},
        {R"({"platform":"Android","androidSettings":[]})", "/allDevicesSettings: missing"},
        {document(OrderedJson::array({entry("Any", true, false)})).replace(0, 1, "[") , "not valid JSON"},
        {R"({"platform":"Windows","allDevicesSettings":{}})", "/platform"},
    };
    device().systemMemorySize = 1000;  // low for the built-in "Any" entry
    for (const auto& c : cases) {
        AdConstants::ResetToInitialValues();
        mark = engine::Log::count();
        manager->deviceSettingsJson = c.json;
        manager->ApplyDeviceSettings();
        EXPECT_TRUE(logged(c.fault)) << c.json;
        EXPECT_TRUE(logged("the built-in settings are used instead")) << c.json;
        EXPECT_TRUE(AdConstants::isLowEndDevice) << "the built-in document classified the device: " << c.json;
    }
}

TEST_F(DeviceSettingsTest, TheBuiltInDocumentIsUsedWhenNoneWasFetched) {
    // Nothing is assigned to deviceSettingsJson first. The field is filled afterwards, so the
    // built-in text is stored there, and the count of one shows that adding the component had not
    // applied any settings by itself.
    manager->ApplyDeviceSettings();
    EXPECT_FALSE(manager->deviceSettingsJson.empty());
    EXPECT_FALSE(AdConstants::isLowEndDevice);
    EXPECT_TRUE(AdConstants::showBannerAd);
    EXPECT_EQ(manager->timesApplied, 1);
}

}  // namespace
