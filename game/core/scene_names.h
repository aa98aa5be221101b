#pragma once
// The four scenes by build index, the index SceneSwitch takes.
namespace scenes {

inline constexpr int kSplashIndex = 0;
inline constexpr int kMainIndex = 1;
inline constexpr int kGameplayIndex = 2;
inline constexpr int kMultiplayerIndex = 3;

inline constexpr const char* kSplash = "1-Splash";
inline constexpr const char* kMain = "2-Main";
inline constexpr const char* kGameplay = "3-Gameplay";
inline constexpr const char* kMultiplayer = "4-MultiplayerMode";

}  // namespace scenes
