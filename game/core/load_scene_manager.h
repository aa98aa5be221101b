#pragma once
// Loads a scene by name a fixed time after it starts. Its initial name "MainMenu" is no scene
// of the game: the scene that uses it must set a real one.
#include <string>

#include "engine/object/component.h"

class LoadSceneManager : public engine::Component {
    TT_COMPONENT(LoadSceneManager)
public:
    float delay = 3.0f;
    std::string sceneName = "MainMenu";

    void Start() override;
    static void reflect(engine::Reflector<LoadSceneManager>& r);

private:
    void loadScene();
};
