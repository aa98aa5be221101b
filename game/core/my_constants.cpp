/*
 * Holds the game's shared run state as static fields and reads and writes its saved values in the
 * preferences. Two macro lists drive the definitions, the reset and the reflection entries. The
 * static fields return to their initial values when the run state is reset, while the preferences
 * are not touched by that. Awake fills in missing level progress and Start the other defaults, so
 * what a player has already saved is kept. Changes to the coin total are passed to CoinLedger, and
 * other counters are added to directly.
 */
#include "game/core/my_constants.h"
#include "engine/object/reflector.h"
#include "game/core/shortcuts.h"

#include "engine/object/reflection.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/core/run_state.h"
#include "game/core/coin_ledger.h"
#include "game/core/stored_values.h"

// One list gives each field its initial value, its reset and its reflection entry, so the three
// can never disagree.
#define TT_MY_CONSTANTS_STATE(X)                              \
    X(bool, isGameOver, true)                                 \
    X(int, activeEnvironmentShelf, 0)                         \
    X(std::string, whichReward, "")                           \
    X(int, totalLevels, 0)                                    \
    X(bool, commingFromTutorial, false)                       \
    X(bool, enableMultiplayerMatchDialogue, false)            \
    X(bool, enableLeaderBoardDialogue, false)                 \
    X(bool, enableScratcherDialogue, false)                   \
    X(bool, enableSpinnerDialogue, false)                     \
    X(bool, checkLevelComplete, false)                        \
    X(int, adsCounter, 0)                                     \
    X(int, rateUsCounter, 1)                                  \
    X(int, levelCounter, 1)                                   \
    X(std::string, environmentActive, "Factory")              \
    X(std::string, currentLevelManagerStr, "LevelManagerForFactory") \
    X(engine::Ref<engine::GameObject>, currentSelectedGameobject, nullptr) \
    X(engine::Ref<engine::GameObject>, currentShootedSelectedBall, nullptr) \
    X(bool, RsteUsOngameStart, true)                          \
    X(int, rewardXCoins, 1)                                   \
    X(std::string, nameOfWall, "noname")                      \
    X(bool, isComingFromModePopup, false)                     \
    X(bool, appOpenCheck, false)                              \
    X(int, gameover_Ad_AfterLevelNumber, 2)                   \
    X(bool, isPlayerTurn, true)                               \
    X(int, playerProgressLevelCounter_Multiplayer, 0)         \
    X(int, opponentProgressLevelCounter_Multiplayer, 0)       \
    X(int, totalTargets_Multiplayer, 0)                       \
    X(int, achievedTargets_Multiplayer, 0)                    \
    X(int, usedBall_Multiplayer, 0)                           \
    X(int, playerScore_Multiplayer, 0)                        \
    X(int, opponentScore_Multiplayer, 0)                      \
    X(int, multiplayerGameOverCounter, 0)                     \
    X(int, totalBallsInHand_Multiplayer, 2)                   \
    X(std::string, opponentName_Multiplayer, "null")          \
    X(std::string, opponentAvatar_Multiplayer, "")

// Each entry pairs a member name with the text used as the preference key. The name is also the
// reflected name, while the text decides where the value is stored: changing a text leaves the
// value saved under the old one unread.
#define TT_MY_CONSTANTS_KEYS(X)                                 \
    X(spinnerPref, "Spinner")                                   \
    X(totalCoinsPref, "TotalScoreCounter")                      \
    X(scratchPref, "Scratcher")                                 \
    X(multiplayerPref, "Multiplayer")                           \
    X(leaderboardPref, "Leaderboard")                           \
    X(menuTutorialPref, "menuTutorial")                         \
    X(levelCompleteCounterPref, "LevelCompleteCounter")         \
    X(ballPref, "MultiplayerBall")                              \
    X(currentBall_Multiplayer, "CurrentBall_Multiplayer")       \
    X(episodePref, "Episode")                                   \
    X(freeItemRThroughablePref, "FreeItemFirstTime")            \
    X(dailyLevelPref, "DailyLevel")                             \
    X(modePopup, "ModePopup")

// Expands to one static member definition per list entry, so a new entry also needs its
// declaration in the class.
#define TT_DEFINE_STATE(Type, name, initial) Type MyConstants::name = initial;
// The string members are built during static initialisation; an initialiser in another source file
// may run before that and must not read them.
TT_MY_CONSTANTS_STATE(TT_DEFINE_STATE)
#undef TT_DEFINE_STATE

#define TT_DEFINE_KEY(name, text) const std::string MyConstants::name = text;
TT_MY_CONSTANTS_KEYS(TT_DEFINE_KEY)
#undef TT_DEFINE_KEY

namespace {

// Only the address of the reset is handed over here. The function itself runs when the run state
// is reset, and it covers the state list but not the constant keys.
[[maybe_unused]] const bool kMyConstantsRunStateListed = game::ListRunStateReset(&MyConstants::ResetToInitialValues);

using game::core::prefs;

}  // namespace

// The count is part of the return type, so a tenth key means changing the declaration as well as
// this list.
const std::array<std::string, 9>& MyConstants::defaultProgressKeys() {
    // Built on the first call and shared afterwards, which is why a reference can be returned.
    static const std::array<std::string, 9> keys = {
        "LevelManagerForShipyard",   "LevelManagerForFactory",     "LevelManagerForTrain",
        "LevelManagerForBeach",      "LevelManagerForTimerMode",   "LevelManagerForDailyReward",
        "LevelManagerForRandomMode", "LevelManagerForDangerMode",  "LevelManagerForFantasyMode",
    };
    return keys;
}

// Joins prefix and name as they are, without checking that the result is among the default keys.
std::string MyConstants::ProgressKeyOf(const std::string& environment) { return kLevelManagerPrefix + environment; }

// Writes 1 only when the key is missing. A stored value stays as it is, even a 0, so this can be
// repeated at each start without losing progress.
void MyConstants::SetIntPref(std::string key) {
    if (!prefs().HasKey(key)) prefs().SetInt(key, 1);
}

int MyConstants::GetScore(std::string key) { return prefs().GetInt(key); }

// Counters stop at the int limit instead of wrapping; the coin balance goes through the ledger.
void MyConstants::SetTotalScore(std::string key, int amount) {
    // The choice goes by the key's text, so any caller passing the coin key ends up in the ledger.
    // Change does not check that the balance covers a negative amount; a purchase that must not
    // overdraw belongs in CoinLedger::Charge.
    if (key == totalCoinsPref) {
        CoinLedger::Change(CoinLedger::kUnnamed, amount);
        return;
    }
    // Adds to the stored value rather than replacing it: 40 stored and an amount of 5 leaves 45.
    prefs().SetInt(key, CoinLedger::SaturatingAdd(prefs().GetInt(key), amount));
}

// Adds like SetTotalScore but has no branch for the coin key. Coins changed through here would not
// appear in the ledger, so the coin key must not be passed.
void MyConstants::SetLevelCompleteCounter(std::string key, int increment) {
    prefs().SetInt(key, CoinLedger::SaturatingAdd(prefs().GetInt(key), increment));
}

// This getter and those below do the same plain read. The name does not tie a getter to its key,
// so the caller has to pass the right one.
int MyConstants::GetLevelCompleteCounter(std::string key) { return prefs().GetInt(key); }
int MyConstants::GetEpisodePref(std::string key) { return prefs().GetInt(key); }
int MyConstants::GetMenuTuturial(std::string key) { return prefs().GetInt(key); }
int MyConstants::GetSpinner(std::string key) { return prefs().GetInt(key); }
int MyConstants::GetScratcher(std::string key) { return prefs().GetInt(key); }
int MyConstants::GetCurrentBallPref(std::string key) { return prefs().GetInt(key); }
int MyConstants::GetBallPref(std::string key) { return prefs().GetInt(key); }
int MyConstants::GetDailyLevel(std::string key) { return prefs().GetInt(key); }

// These setters store 1 whatever was there before, unlike SetIntPref, so they suit flags and would
// wipe out a count.
void MyConstants::SetEpisodePref(std::string key) { prefs().SetInt(key, 1); }
void MyConstants::SetModePopupPref(std::string key) { prefs().SetInt(key, 1); }
void MyConstants::SetSpinner(std::string key) { prefs().SetInt(key, 1); }
void MyConstants::SetScratcher(std::string key) { prefs().SetInt(key, 1); }
void MyConstants::SetBallPref(std::string key) { prefs().SetInt(key, 1); }
// Stores the given value as it is, without adding to the old one or checking its range.
void MyConstants::SetDailyLevel(std::string key, int value) { prefs().SetInt(key, value); }

// The first text stored wins: once the key exists, later calls change nothing, whatever text they
// bring.
void MyConstants::SetUserRatedPref(std::string key, std::string text) {
    if (!prefs().HasKey(key)) prefs().SetString(key, text);
}

void MyConstants::WriteLevelProgressDefaults() {
    // Each level manager key starts at 1 for a new player; progress already stored is left alone.
    for (const std::string& key : defaultProgressKeys()) SetIntPref(key);
}

// Safe to repeat as far as saved values go: apart from ball 0, which is set each time, preferences
// are written only when missing.
void MyConstants::WriteStartDefaults() {
    // These two are run state, not preferences, so they are put back on each call.
    rewardXCoins = 1;
    commingFromTutorial = false;
    SetIntPref(kFillRewardBarKey);
    SetIntPref(kDailyLevelCounterKey);
    SetIntPref(kTotalUnlockKey);
    engine::Prefs& store = prefs();
    if (!store.HasKey(kTutorialDoneKey)) store.SetString(kTutorialDoneKey, kNo);
    // Written directly because SetIntPref would start the balance at 1. It also bypasses the
    // ledger, so the opening 0 leaves no entry among the recent changes.
    if (!store.HasKey(totalCoinsPref)) store.SetInt(totalCoinsPref, 0);
    // Ball 0 is everyone's first ball, owned whatever the store says.
    store.SetInt(std::string(kBallPrefix) + "0", 1);
    SetUserRatedPref(kRateUsKey, "no");
}

void MyConstants::Awake() { WriteLevelProgressDefaults(); }

void MyConstants::Start() { WriteStartDefaults(); }

// Assigns to the existing members instead of rebuilding them, so references and reflection entries
// that point at them stay valid.
void MyConstants::ResetToInitialValues() {
// Type(initial) turns the listed value into the field's own type, so one form serves numbers,
// strings and object references, where nullptr gives an empty reference.
#define TT_RESET_STATE(Type, name, initial) name = Type(initial);
    TT_MY_CONSTANTS_STATE(TT_RESET_STATE)
#undef TT_RESET_STATE
}

void MyConstants::RegisterStatics() {
    // The ledger is registered from here, so one call makes both classes reachable by name.
    CoinLedger::RegisterStatics();
    engine::StaticRegistry::instance().add("MyConstants", [](engine::StaticReflector& r) {
// #name makes the member's identifier its reflected name, so renaming a member also changes the
// name that lookups must use.
#define TT_REFLECT_STATE(Type, name, initial) r.field(#name, &MyConstants::name);
        TT_MY_CONSTANTS_STATE(TT_REFLECT_STATE)
#undef TT_REFLECT_STATE
#define TT_REFLECT_KEY(name, text) r.field(#name, &MyConstants::name);
        TT_MY_CONSTANTS_KEYS(TT_REFLECT_KEY)
#undef TT_REFLECT_KEY
        r.method("SetIntPref", &MyConstants::SetIntPref)
            .method("GetScore", &MyConstants::GetScore)
            .method("SetTotalScore", &MyConstants::SetTotalScore)
            .method("SetLevelCompleteCounter", &MyConstants::SetLevelCompleteCounter)
            .method("GetLevelCompleteCounter", &MyConstants::GetLevelCompleteCounter)
            .method("GetEpisodePref", &MyConstants::GetEpisodePref)
            .method("GetMenuTuturial", &MyConstants::GetMenuTuturial)
            .method("GetSpinner", &MyConstants::GetSpinner)
            .method("GetScratcher", &MyConstants::GetScratcher)
            .method("GetCurrentBallPref", &MyConstants::GetCurrentBallPref)
            .method("GetBallPref", &MyConstants::GetBallPref)
            .method("GetDailyLevel", &MyConstants::GetDailyLevel)
            .method("SetEpisodePref", &MyConstants::SetEpisodePref)
            .method("SetModePopupPref", &MyConstants::SetModePopupPref)
            .method("SetSpinner", &MyConstants::SetSpinner)
            .method("SetScratcher", &MyConstants::SetScratcher)
            .method("SetBallPref", &MyConstants::SetBallPref)
            .method("SetDailyLevel", &MyConstants::SetDailyLevel)
            .method("SetUserRatedPref", &MyConstants::SetUserRatedPref);
    });
}
