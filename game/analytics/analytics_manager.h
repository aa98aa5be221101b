/*
 * Declares a singleton component whose methods turn game happenings into analytics events, grouped
 * by the back end that receives them. Callers pass an enum value, a number or a short text, and
 * NameOf() supplies the text for the enums. The private custom() and service() are the two ways
 * out, and firstTime() stands before the events that are sent once. The class keeps no record of
 * sent events in its own fields, so a new instance still honours the marks in the preferences.
 */
#pragma once
// The game's one facade for analytics events, with the fixed vocabulary every feature uses.
// Several events go out once per installation, remembered in the preference store.
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/generic_singleton_class.h"

class AnalyticsManager : public GenericSingletonClass<AnalyticsManager> {
    TT_COMPONENT(AnalyticsManager)
public:
    // The values index the text table in NameOf(), so they must stay gapless from 0 and in step
    // with it. The enum is unscoped, so names such as started and win are members of the class and
    // must stay unique across its three enums.
    enum LevelStates {
        started = 0,
        ended = 1,
        win = 2,
        lost = 3,
        ballUnlocked = 4,
        multiplayerMode = 5,
        Daily_Rewards = 6,
        Main_Menu = 7,
        Episode_Selection = 8,
        Level_Selection = 9,
        Tutorial_Started = 10,
        Tutorial_Ended = 11,
        Skip_Tutorial = 12,
        Bonus_Level = 13,
        Summary_Menu = 14,
        BallFill_Menu = 15,
        Level_Started = 16,
        Level_Ended = 17,
        RandomItem = 18,
        Next_ButtonPressed = 19,
        levelEnd = 20,
    };
    // A separate type from LevelStates, although LEVEL_STARTED and Level_Started differ just in
    // case. The type picks the NameOf() overload, and the two enums use different numbers:
    // LEVEL_ENDED is 1, Level_Ended is 17.
    enum levelState {
        LEVEL_STARTED = 0,
        LEVEL_ENDED = 1,
        HIGH_LEVEL_STARTED = 2,
        HIGH_LEVEL_ENDED = 3,
        BALL_UNLOCKED_NUMBER = 4,
        OTHER_MODES = 5,
    };
    // Its text is the "state" value of rewarded_watch, looked up by position as for the other two
    // enums.
    enum rewardedstate {
        FREE_COINS = 0,
        EXTRA_LIFE = 1,
        POWER_INCREASE = 2,
        HEALTH_INCREASE = 3,
        UNLOCK_LEVEL = 4,
        NO_VIDEO = 5,
        UNLOCK_PLAYER = 6,
        DOUBLE_COINS = 7,
    };

    // Besides being sent by currentVersion(), it is built into the parameter names of adsServed()
    // and AdsLoadStatus(). A new version therefore starts new parameter names there and lets
    // "GameVersion" go out once more.
    static constexpr const char* kAppVersion = "1.0.0";
    // Preference key of the last version reported. Under another key the stored version would no
    // longer be found by currentVersion().
    static constexpr const char* kVersionKey = "Version";

    // The pointers lead to string literals, so they stay valid for the whole run and must not be
    // freed. A value outside the enum gives "unknown", not null.
    static const char* NameOf(LevelStates state);
    static const char* NameOf(levelState state);
    static const char* NameOf(rewardedstate state);

    bool TimeSpentAnalytics = true;

    // --- the engine's custom-event analytics -------------------------------------------------
    void MoreGamesQuit();
    void MoreGamesCancel();
    void MoreGamesMore();
    void PrivacyPolicyConsentYes();
    void PrivacyPolicyConsentNo();
    void PrivacyPolicyDocumentReading();
    void HouseAdsNameEvent(const std::string& name);
    void HouseAds_SpecificGameEvent_Click(const std::string& name, const std::string& input);
    void otherads(int adcompany);
    void adsServed(const std::string& type);
    void currentVersion();
    void GameStartStatus();
    void InternetConnection(bool check);
    void characterUnlock(int characterId);
    void characterDeath(int levelId, int characterId);
    void miniEvents(const std::string& events, const std::string& status);
    void rewarded_watch(rewardedstate gamestate, int playerID, int levelno);
    void rateus();
    void moregames();
    void AdsLoadStatus(const std::string& loc);
    void InHouseLoadStatus(const std::string& loc);
    void languageSelect(const std::string& lang);
    void inAppPurchaseAnalytics(const std::string& itemName, bool status);
    void AutoFire(const std::string& itemName, bool status);
    void MatchesWon();
    void MatchesLoss();
    void NeverAskAgainForRemoveAds();
    void crossPromotionAnalysis(const std::string& status);
    // "Levels": started and ended once per installation per environment and level.
    void LevelStatus(levelState levelstate, int levelNumber);

    // --- the analytics service (each call's failure is logged, never thrown) -------------------
    // "FTF_Analysis", once per installation per state.
    void FTF_Event_FirebaseAnalytics(LevelStates lvlstate);
    void ThroughableItemClaimed(LevelStates lvlstate, int index);
    void BallFill_MenuClaimed(LevelStates lvlstate, int index);
    void BonusLevel_MenuClaimed(LevelStates lvlstate, int index);
    // "ButtonState", once per installation per text.
    void ButtonState(const std::string& str);
    void BallUnlocked_ByRewardOrPrice(LevelStates lvlstate, int index);
    void MultiplayerModePlaying(LevelStates lvlstate, int index);
    void Level_End(const std::string& eventName);
    // "Levels" with one parameter named after the state.
    void LevelsAnalytics(const std::string& episodeno, int levelno, LevelStates lvlstate);

    // The WithDelay forms call their plain counterparts at once, before returning, so the same
    // once-only marks and failure handling apply.
    void FTF_Event_FirebaseAnalyticsWithDelay(LevelStates lvlstate) { FTF_Event_FirebaseAnalytics(lvlstate); }
    void ThroughableItemClaimedWithDelay(LevelStates s, int i) { ThroughableItemClaimed(s, i); }
    void BallFill_MenuClaimedWithDelay(LevelStates s, int i) { BallFill_MenuClaimed(s, i); }
    void BonusLevel_MenuClaimedWithDelay(LevelStates s, int i) { BonusLevel_MenuClaimed(s, i); }
    void ButtonStateWithDelay(const std::string& str) { ButtonState(str); }
    void BallUnlocked_ByRewardOrPriceWithDelay(LevelStates s, int i) { BallUnlocked_ByRewardOrPrice(s, i); }
    void MultiplayerModePlayingWithDelay(LevelStates s, int i) { MultiplayerModePlaying(s, i); }
    void Level_EndWithDelay(const std::string& eventName) { Level_End(eventName); }
    void LevelsAnalyticsWithDelay(const std::string& e, int l, LevelStates s) { LevelsAnalytics(e, l, s); }

    static void reflect(engine::Reflector<AnalyticsManager>& r);

private:
    using Values = nlohmann::ordered_json;
    // False when the key says the event was sent before; otherwise marks it sent.
    bool firstTime(const std::string& key);
    // The default is an empty object because a default-made JSON value would be null. Events
    // without parameters, such as rateus(), thus still carry an object.
    void custom(const std::string& event, Values values = Values::object());
    void service(const std::string& event, Values parameters = Values::object());
};
