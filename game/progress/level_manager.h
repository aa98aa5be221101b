#pragma once
// The level list of the panel "level_selection". Until the list is built, a level button
// starts the highest unlocked level of the environment chosen (the tutorial while it is not
// done), and the looks of the buttons are not refreshed.
#include "engine/object/component.h"

class LevelManager : public engine::Component {
    TT_COMPONENT(LevelManager)
public:
    void UnlockLevels();
    void StartGame();
    void PlayTutorial();
    // Starts level n (counted from 1) of the current environment.
    void SelectedLevel(int n);

    static void reflect(engine::Reflector<LevelManager>& r);
};
