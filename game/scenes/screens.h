#pragma once
// The screens of assets/ui/ the scene builders build, and how they build and wire them.
#include <array>
#include <string_view>

#include "game/content/screen_builder.h"
#include "game/scenes/scene_settings.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace scene_screens {

inline constexpr const char* kSplashCanvas = "SplashCanvas";
inline constexpr const char* kLevelCanvas = "LevelCanvas";
// The services' screens, made with the ad object and kept for the whole run.
inline constexpr const char* kAdsCanvas = "AdsCanvas";
inline constexpr const char* kNoInternetCanvas = "NoInternetCanvas";
inline constexpr const char* kDailyRewardsCanvas = "DailyRewardsCanvas";
// Besides the registered panels, which are screens of the same names. The match builds its own
// head-up canvas from the match content.
inline constexpr std::array<const char*, 5> kSceneScreens = {kSplashCanvas, kLevelCanvas, kAdsCanvas, kNoInternetCanvas,
                                                             kDailyRewardsCanvas};

game::content::ScreenParts Parts(const SceneSettings& settings);
// A canvas screen as a root object of the scene being built.
engine::GameObject& BuildCanvas(engine::Engine& engine, const SceneSettings& settings, std::string_view name);
// Connects every data-built widget of the loaded scenes and runs the wiring check; call it
// last when a scene is built.
void Finish(engine::Engine& engine);

}  // namespace scene_screens
