#pragma once
// The values a designer tunes in the four scenes, read from assets/settings/scenes.json at
// start-up: the splash's loading time, the slow-motion debug values and the head-up bar's
// animation clips; and the screens of assets/ui/. A bad file stops the game with a message
// naming the file, the place and the fault.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "game/content/screen_library.h"

struct SceneSettings {
    struct Splash {
        float loadDelay = 3.0f;
        std::string nextScene = "2-Main";
    } splash;
    struct SlowMotion {
        float slowdownFactor = 0.25f;
        float slowdownLength = 2.0f;
    } timeManager;
    std::vector<engine::AnimationClip> clips;
    // Empty until LoadScreens (LoadDefault loads them).
    std::shared_ptr<const game::content::ScreenLibrary> screens;

    // Throws game::content::LevelContentError listing every fault.
    static SceneSettings Parse(std::string_view jsonText, const std::string& fileLabel);
    static SceneSettings LoadFile(const std::filesystem::path& path);
    // With the screens of assets/ui/, each screen the game builds required.
    static SceneSettings LoadDefault();
    void LoadScreens(const std::filesystem::path& directory);
    static std::filesystem::path DefaultPath();

    // The clip of that name; a clip of its own name and no curves when the file has none.
    engine::AnimationClip clip(const std::string& name) const;
    // The screen of that name; throws game::content::LevelContentError when there is none.
    const game::content::WidgetSpec& screen(std::string_view name) const;
};
