/*
 * Turns calls from gameplay, menus and ads into named events with a small JSON object of
 * parameters. Two private methods do the sending: custom() passes an event to customEvent and lets
 * exceptions through, while service() passes it to logEvent and logs a standard exception as a
 * warning. Both fetch the service hub from the engine at the time of the call, so no pointer to it
 * is kept here. Events that must not repeat ask firstTime() before they are sent, and its marks
 * live in the engine preferences. The NameOf() texts end up in events and, for some of them, in
 * those preference keys.
 */
#include "game/analytics/analytics_manager.h"

#include <iterator>

#include "engine/log/log.h"
#include "engine/object/reflector.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/core/my_constants.h"
#include "sdk/services/service_hub.h"

namespace {

// The table length N is deduced from the array, so the range check follows the table when a row is
// added. An index of -1 or N gives "unknown" instead of a read outside the array.
template <std::size_t N>
const char* nameAt(const char* const (&names)[N], int i) {
    return i >= 0 && i < static_cast<int>(N) ? names[i] : "unknown";
}

}  // namespace

const char* AnalyticsManager::NameOf(LevelStates state) {
    // The position in the table is the enumerator's value: Bonus_Level is 13 and names[13] is its
    // text. A new enumerator needs its text at the same position. FTF_Event_FirebaseAnalytics also
    // uses these texts as preference keys, so changing one makes that event go out again on
    // existing installations.
    static const char* const names[] = {
        "started",          "ended",           "win",              "lost",          "ballUnlocked",
        "multiplayerMode",  "Daily_Rewards",   "Main_Menu",        "Episode_Selection", "Level_Selection",
        "Tutorial_Started", "Tutorial_Ended",  "Skip_Tutorial",    "Bonus_Level",   "Summary_Menu",
        "BallFill_Menu",    "Level_Started",   "Level_Ended",      "RandomItem",    "Next_ButtonPressed",
        "levelEnd",
    };
    return nameAt(names, static_cast<int>(state));
}

// LevelStatus uses this text as the parameter name of the "Levels" event, not as its value.
const char* AnalyticsManager::NameOf(levelState state) {
    static const char* const names[] = {"LEVEL_STARTED",    "LEVEL_ENDED",          "HIGH_LEVEL_STARTED",
                                        "HIGH_LEVEL_ENDED", "BALL_UNLOCKED_NUMBER", "OTHER_MODES"};
    return nameAt(names, static_cast<int>(state));
}

const char* AnalyticsManager::NameOf(rewardedstate state) {
    static const char* const names[] = {"FREE_COINS",  "EXTRA_LIFE", "POWER_INCREASE", "HEALTH_INCREASE",
                                        "UNLOCK_LEVEL", "NO_VIDEO",  "UNLOCK_PLAYER",  "DOUBLE_COINS"};
    return nameAt(names, static_cast<int>(state));
}

// The mark is written before the caller sends, so an event that then fails to go out is not tried
// again. The key is used as it stands, so two callers that pass the same text share one mark.
bool AnalyticsManager::firstTime(const std::string& key) {
    engine::Prefs& prefs = engine().prefs();
    if (prefs.GetInt(key) != 0) return false;
    prefs.SetInt(key, 1);
    return true;
}

// There is no try block here, so an exception from the hub or its analytics reaches the gameplay
// code that reported the event.
void AnalyticsManager::custom(const std::string& event, Values values) {
    sdk::ServiceHub::Of(engine()).analytics().customEvent(event, std::move(values));
}

void AnalyticsManager::service(const std::string& event, Values parameters) {
    // The hub lookup is inside the try as well, so a failure to reach the service is handled like
    // a failed send. The parameters are built by the caller before this point and are not covered.
    try {
        sdk::ServiceHub::Of(engine()).analytics().logEvent(event, std::move(parameters));
    } catch (const std::exception& e) {
        engine::Log::warning(std::string("analytics: ") + e.what());
    }
}

// --- engine analytics ----------------------------------------------------------------------

void AnalyticsManager::MoreGamesQuit() { custom("AdOnGameEnd", {{"Status", "Quited"}}); }
void AnalyticsManager::MoreGamesCancel() { custom("AdOnGameEnd", {{"Status", "Cancel"}}); }
void AnalyticsManager::MoreGamesMore() { custom("AdOnGameEnd", {{"Status", "MoreGamesList"}}); }
void AnalyticsManager::PrivacyPolicyConsentYes() { custom("PrivacyPolicy", {{"Consent", "Agree"}}); }
void AnalyticsManager::PrivacyPolicyConsentNo() { custom("PrivacyPolicy", {{"Consent", "no"}}); }
void AnalyticsManager::PrivacyPolicyDocumentReading() { custom("PrivacyPolicy", {{"Consent", "Policy"}}); }
void AnalyticsManager::HouseAdsNameEvent(const std::string& name) { custom("HouseAds", {{"GameName", name}}); }
// The game's name becomes the parameter name. nlohmann reads a list of pairs that start with a
// string as an object, so {{name, input}} becomes {name: input}.
void AnalyticsManager::HouseAds_SpecificGameEvent_Click(const std::string& name, const std::string& input) {
    custom("InHouseAd", {{name, input}});
}
void AnalyticsManager::otherads(int adcompany) { custom("OtherAds", {{"Adtype", adcompany}}); }
// The app version is part of the parameter name: with "1.0.0" the key is "Version | v_1.0.0 |" and
// the type is its value. The std::string is needed because two character pointers cannot be added.
void AnalyticsManager::adsServed(const std::string& type) {
    custom("Ads-Analysis", {{std::string("Version | v_") + kAppVersion + " |", type}});
}

// Sends "GameVersion" when the stored version differs from kAppVersion, then stays quiet until
// that constant changes. The new version is stored before the send, so a second call returns at
// the comparison.
void AnalyticsManager::currentVersion() {
    engine::Prefs& prefs = engine().prefs();
    if (prefs.GetString(kVersionKey) == kAppVersion) return;
    prefs.SetString(kVersionKey, kAppVersion);
    custom("GameVersion", {{"Version", kAppVersion}});
}

void AnalyticsManager::GameStartStatus() { custom("GameStart", {{"State", "Started"}}); }
void AnalyticsManager::InternetConnection(bool check) { custom("isInternet", {{"connected", check}}); }
void AnalyticsManager::characterUnlock(int characterId) { custom("characterUnlock", {{"Status", characterId}}); }
// Both ids go out as text, with the level as the parameter name: level 12 and character 3 give
// {"12": "3"}.
void AnalyticsManager::characterDeath(int levelId, int characterId) {
    custom("characterDeathRatio", {{std::to_string(levelId), std::to_string(characterId)}});
}
void AnalyticsManager::miniEvents(const std::string& events, const std::string& status) {
    custom(events, {{"status", status}});
}
// The player and level arguments are accepted but not sent, so the event carries just the state's
// name.
void AnalyticsManager::rewarded_watch(rewardedstate gamestate, int, int) {
    custom("rewarded_watch", {{"state", NameOf(gamestate)}});
}
void AnalyticsManager::rateus() { custom("RATEUS"); }
void AnalyticsManager::moregames() { custom("moregames"); }
// One call sends two events: the load status under "state_1.0.0", then "GameStart". Calling
// GameStartStatus() as well would count another start.
void AnalyticsManager::AdsLoadStatus(const std::string& loc) {
    custom("AdsLoadStatus", {{std::string("state_") + kAppVersion, loc}});
    GameStartStatus();
}
void AnalyticsManager::InHouseLoadStatus(const std::string& loc) { custom("InHouseLoadStatus", {{"state", loc}}); }
void AnalyticsManager::languageSelect(const std::string& lang) { custom("Language", {{"name", lang}}); }
void AnalyticsManager::inAppPurchaseAnalytics(const std::string& itemName, bool status) {
    custom("InAppPurchase", {{itemName, status}});
}
void AnalyticsManager::AutoFire(const std::string& itemName, bool status) { custom("AutoFire", {{itemName, status}}); }
void AnalyticsManager::MatchesWon() { custom("MatchesWon", {{"WinCount", "win"}}); }
void AnalyticsManager::MatchesLoss() { custom("MatchesLoss", {{"LossCount", "loss"}}); }
void AnalyticsManager::NeverAskAgainForRemoveAds() { custom("IAP-Panel", {{"NeverButton ", "Clicked"}}); }
void AnalyticsManager::crossPromotionAnalysis(const std::string& status) { custom("CrossPromotion", {{"Status", status}}); }

// Starts and ends go out once for each environment and level. The normal and the HIGH_ state build
// the same key, so after LEVEL_STARTED for level 7 a HIGH_LEVEL_STARTED for level 7 in the same
// environment sends nothing. The environment text is read at the call, so it must be set before
// the level is reported.
void AnalyticsManager::LevelStatus(levelState levelstate, int levelNumber) {
    const std::string env = MyConstants::environmentActive;
    const std::string number = std::to_string(levelNumber);
    switch (levelstate) {
        case LEVEL_STARTED:
        case HIGH_LEVEL_STARTED:
            if (firstTime("Stage_Start" + env + number)) custom("Levels", {{NameOf(levelstate), levelNumber}});
            break;
        case LEVEL_ENDED:
        case HIGH_LEVEL_ENDED:
            if (firstTime("Stage_End" + env + number)) custom("Levels", {{NameOf(levelstate), levelNumber}});
            break;
        // Here levelNumber is a flag: 0 sends "Started" and other values send "Ended". No mark is
        // kept, so repeated calls send again.
        case OTHER_MODES: custom("Levels", {{"OTHER_MODES", levelNumber != 0 ? "Ended" : "Started"}}); break;
        case BALL_UNLOCKED_NUMBER: break;
    }
}

// --- analytics service ---------------------------------------------------------------------

void AnalyticsManager::FTF_Event_FirebaseAnalytics(LevelStates lvlstate) {
    // The state's text is both the preference key and the value of "Menus_1".
    const std::string name = NameOf(lvlstate);
    if (firstTime(name)) service("FTF_Analysis", {{"Menus_1", name}});
}

// The state's text names the parameter and the index goes out as text: RandomItem with 3 gives
// {"RandomItem": "3"}.
void AnalyticsManager::ThroughableItemClaimed(LevelStates lvlstate, int index) {
    service("Throughable", {{NameOf(lvlstate), std::to_string(index)}});
}

void AnalyticsManager::BallFill_MenuClaimed(LevelStates lvlstate, int index) {
    service("BallFill_Menu", {{NameOf(lvlstate), std::to_string(index)}});
}

void AnalyticsManager::BonusLevel_MenuClaimed(LevelStates lvlstate, int index) {
    service("Bonus_Level", {{NameOf(lvlstate), std::to_string(index)}});
}

void AnalyticsManager::ButtonState(const std::string& str) {
    if (firstTime(str)) service("ButtonState", {{"State", str}});
}

// The index is joined to a fixed prefix, so ball 4 is sent as "Ball_Number4".
void AnalyticsManager::BallUnlocked_ByRewardOrPrice(LevelStates lvlstate, int index) {
    service("Ball", {{NameOf(lvlstate), "Ball_Number" + std::to_string(index)}});
}

void AnalyticsManager::MultiplayerModePlaying(LevelStates lvlstate, int index) {
    service("MultiplayerMode", {{NameOf(lvlstate), std::to_string(index)}});
}

// The caller's text is the event name itself, sent with an empty parameter object.
void AnalyticsManager::Level_End(const std::string& eventName) { service(eventName); }

// Handles four states and ignores the rest. Starts and ends join episode and level, so episode "2"
// and level 5 give "StageStart25", while win and lost carry just the level. Unlike LevelStatus,
// nothing is remembered, so a replayed level is reported again.
void AnalyticsManager::LevelsAnalytics(const std::string& episodeno, int levelno, LevelStates lvlstate) {
    const std::string number = std::to_string(levelno);
    switch (lvlstate) {
        case started: service("Levels", {{"started", "StageStart" + episodeno + number}}); break;
        case ended: service("Levels", {{"ended", "StageEnd" + episodeno + number}}); break;
        case win: service("Levels", {{"win", number}}); break;
        case lost: service("Levels", {{"lost", number}}); break;
        default: break;
    }
}

// The names are written by hand, so renaming a C++ method leaves the text callers look up
// unchanged. Methods not listed here, such as the WithDelay forms, are not registered by this
// call.
void AnalyticsManager::reflect(engine::Reflector<AnalyticsManager>& r) {
    r.field("TimeSpentAnalytics", &AnalyticsManager::TimeSpentAnalytics)
        .method("LevelStatus", &AnalyticsManager::LevelStatus)
        .method("LevelsAnalytics", &AnalyticsManager::LevelsAnalytics)
        .method("FTF_Event_FirebaseAnalytics", &AnalyticsManager::FTF_Event_FirebaseAnalytics)
        .method("ButtonState", &AnalyticsManager::ButtonState)
        .method("Level_End", &AnalyticsManager::Level_End)
        .method("ThroughableItemClaimed", &AnalyticsManager::ThroughableItemClaimed)
        .method("BallFill_MenuClaimed", &AnalyticsManager::BallFill_MenuClaimed)
        .method("BonusLevel_MenuClaimed", &AnalyticsManager::BonusLevel_MenuClaimed)
        .method("BallUnlocked_ByRewardOrPrice", &AnalyticsManager::BallUnlocked_ByRewardOrPrice)
        .method("MultiplayerModePlaying", &AnalyticsManager::MultiplayerModePlaying)
        .method("currentVersion", &AnalyticsManager::currentVersion)
        .method("GameStartStatus", &AnalyticsManager::GameStartStatus)
        .method("InternetConnection", &AnalyticsManager::InternetConnection)
        .method("MatchesWon", &AnalyticsManager::MatchesWon)
        .method("MatchesLoss", &AnalyticsManager::MatchesLoss)
        .method("rateus", &AnalyticsManager::rateus)
        .method("PrivacyPolicyConsentYes", &AnalyticsManager::PrivacyPolicyConsentYes)
        .method("PrivacyPolicyConsentNo", &AnalyticsManager::PrivacyPolicyConsentNo);
}
