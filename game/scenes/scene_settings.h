#pragma once
// The values a designer tunes in the four scenes, read from assets/settings/scenes.json at
// start-up: the splash's loading time, the slow-motion debug values and the head-up bar's
// animation clips. A bad file stops the game with a message naming the file, the place and
// the fault.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"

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

    // Throws game::content::LevelContentError listing every fault.
    static SceneSettings Parse(std::string_view jsonText, const std::string& fileLabel);
    static SceneSettings LoadFile(const std::filesystem::path& path);
    static SceneSettings LoadDefault();
    static std::filesystem::path DefaultPath();

    // The clip of that name; a clip of its own name and no curves when the file has none.
    engine::AnimationClip clip(const std::string& name) const;
};
