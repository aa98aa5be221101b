#pragma once
// The level list of the panel "level_selection": one button per level of the environment
// being played (made from the first button when the list has fewer), their completed,
// current and locked looks, the opening scroll position, the rewarded unlock of the next
// level, and the start of the level scene.
//
// A level button's children, by position: 0 the completed look (its child 2 carries the
// level's number), 1 the current-level look, 2 the locked look, 3 the marker of the first
// locked level, 4 the scroll anchor.
#include <string>

#include <glm/vec2.hpp>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"

class LevelManager : public engine::Component {
    TT_COMPONENT(LevelManager)
public:
    // Every environment counts 87 levels (the stars and bars of the episode cards say so).
    static constexpr int kLevelsPerEnvironment = 87;
    static constexpr const char* kAppOpenCheckKey = "AppOpenCheck_";
    static constexpr const char* kUnlockNextLevelReward = "UnlockNextLevel";
    static constexpr float kAudioAdDelay = 3.0f;
    static constexpr float kAdDelay = 0.1f;

    engine::Ref<engine::GameObject> loading;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::ui::Scrollbar> scrollBar;
    engine::Ref<engine::ui::RectTransform> contentPanel;
    int levelCount = kLevelsPerEnvironment;
    // The copies are laid out in rows from the first button: this many a row, this far apart.
    int columns = 5;
    glm::vec2 cellSize{180.0f, 180.0f};

    // The cap of unlocking: the list's size once it has started, else the design's count.
    static int TotalLevels();
    // Whether the Factory level (zero-based) plays an audio ad when started.
    static bool IsAudioAdLevel(const std::string& environment, int levelNumber);

    void UnlockLevels();
    // The main menu's play: the highest unlocked level, or the tutorial while it is not done.
    void StartGame();
    // A level button: level n (from 1), or the tutorial while it is not done.
    void StartLevel(int n);
    void PlayTutorial();
    void SelectedLevel(int n);
    void WatchAd(const std::string& reward);
    void GaveReward();
    void ScrollToProgress();
    // Fills content up to levelCount buttons, numbered and bound to StartLevel.
    void EnsureButtons();

    void OnEnable() override;
    void Start() override;

    static void reflect(engine::Reflector<LevelManager>& r);

private:
    void wait();
    void wait1();
    void startChosen(int n);
    int progress() const;
    bool opened_ = false;
};
