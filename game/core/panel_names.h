/*
 * Gives each panel name one shared constant and gathers the same constants in an array for code
 * that walks all panels. The constants are inline, so every source file that includes the header
 * shares one definition. They are plain character pointers: comparing two with == compares
 * addresses, so one side has to be a std::string or string_view for the text to count.
 */
#pragma once
// Every panel name the game shows, hides or looks up, compared exactly. kAll is the registry's
// order.
#include <array>
#include <string_view>

namespace panels {

inline constexpr const char* kMainMenu = "main_menu";
inline constexpr const char* kBottomBarPanel = "BottomBarPanel";
inline constexpr const char* kLoading = "loading";
// NextSceneLoadingPercentage looks this panel up to reach the LevelManager component on it.
inline constexpr const char* kLevelSelection = "level_selection";
inline constexpr const char* kEpisodeSelection = "episode_selection";
inline constexpr const char* kHudBar = "hud_bar";
inline constexpr const char* kPausePanel = "pause_panel";
inline constexpr const char* kBallSelection = "ball_selection";
// This name is also the start of the next two, so a prefix match would confuse the three panels.
inline constexpr const char* kLevelComplete = "level_complete";
inline constexpr const char* kLevelCompleteDaily = "level_complete_daily";
inline constexpr const char* kLevelCompleteTutorial = "level_complete_tutorial";
inline constexpr const char* kTennisBallPanel = "tennis_ball_panel";
inline constexpr const char* kLevelFail = "level_fail";
inline constexpr const char* kBonusLevel = "bonus_level";
inline constexpr const char* kBonusLevelWatchAd = "bonus_level_watchad";
inline constexpr const char* kBonusLevelTapToShoot = "bonus_level_taptoshoot";
inline constexpr const char* kBonusLevelGaveReward = "bonus_level_gave_reward";
inline constexpr const char* kLeaderboardPopup = "leaderboard_popup";
inline constexpr const char* kSpinnerPopup = "spinner_popup";
inline constexpr const char* kScratcherPopup = "scratcher_popup";
inline constexpr const char* kMultiplayerPopup = "multiplayer_popup";
inline constexpr const char* kMultiplayerPlayPanel = "multiplayer_play_panel";
// From here the names are in mixed case, as is BottomBarPanel above; a lower-case spelling would
// not match.
inline constexpr const char* kNewModeUnlock = "NewModeUnlock";
inline constexpr const char* kFreeCoinsPanel = "FreeCoinsPanel";
inline constexpr const char* kBallPowerPanel = "BallPowerPanel";

// The size is written out, so a new panel needs its constant, its entry here and a larger count.
// Too many entries fail to compile, while too few leave null pointers at the end.
inline constexpr std::array<const char*, 25> kAll = {
    kMainMenu,          kBottomBarPanel,       kLoading,
    kLevelSelection,    kEpisodeSelection,     kHudBar,
    kPausePanel,        kBallSelection,        kLevelComplete,
    kLevelCompleteDaily, kLevelCompleteTutorial, kTennisBallPanel,
    kLevelFail,         kBonusLevel,           kBonusLevelWatchAd,
    kBonusLevelTapToShoot, kBonusLevelGaveReward, kLeaderboardPopup,
    kSpinnerPopup,      kScratcherPopup,       kMultiplayerPopup,
    kMultiplayerPlayPanel, kNewModeUnlock,     kFreeCoinsPanel,
    kBallPowerPanel,
};

}  // namespace panels
