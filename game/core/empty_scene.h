#pragma once
// Goes back to the splash scene a fixed time after it starts.
#include "engine/object/component.h"

class EmptyScene : public engine::Component {
    TT_COMPONENT(EmptyScene)
public:
    float secondsToLoadNextScene = 5.0f;

    void Start() override;
    static void reflect(engine::Reflector<EmptyScene>& r);

private:
    void loadSplash();
};
