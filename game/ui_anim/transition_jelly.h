#pragma once
// A jelly pop: the object's local scale eased between two sizes.
#include <glm/vec3.hpp>

#include "game/ui_anim/base_tween.h"

class TransitionJelly : public BaseTween {
    TT_COMPONENT(TransitionJelly)
public:
    glm::vec3 from{1.0f};
    glm::vec3 to{1.0f};

    void resetPositionToBegin() { applyFrom(); }
    void resetPositionToEnd() { applyTo(); }

    static void reflect(engine::Reflector<TransitionJelly>& r);

protected:
    void applyAt(float t, float d, EaseType ease) override;
    void applyFrom() override;
    void applyTo() override;
};
