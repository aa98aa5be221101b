#pragma once
// Sits on the ready-ball holder: shows the skin in use and arms the ball's pick-up collider.
#include <vector>

#include "engine/object/component.h"

class launchObject : public engine::Component {
    TT_COMPONENT(launchObject)
public:
    std::vector<engine::Ref<engine::GameObject>> launch;

    // The index is not used: the skin in use ("CurrentBall") is shown.
    void changeTeture(int index);
    void wait();

    static void reflect(engine::Reflector<launchObject>& r);
};
