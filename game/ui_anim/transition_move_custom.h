#pragma once
// A move between the places of two reference objects, run forward each time the object shows
// and put back at its start when it hides. The two points are taken from the references'
// world positions (screen pixels for widgets), so the object's world x and y are driven.
#include <glm/vec2.hpp>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "game/ui_anim/base_tween.h"

class TransitionMoveCUSTOM : public BaseTween {
    TT_COMPONENT(TransitionMoveCUSTOM)
public:
    engine::Ref<engine::GameObject> _from;
    engine::Ref<engine::GameObject> _to;
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};

    void resetPositionToBegin() { applyFrom(); }
    void resetPositionToEnd() { applyTo(); }

    void Awake() override { takePoints(); }
    void OnEnable() override;
    void OnDisable() override { applyFrom(); }

    static void reflect(engine::Reflector<TransitionMoveCUSTOM>& r);

protected:
    void applyAt(float t, float d, EaseType ease) override { place(Easing::changeVector2(ease, from, to, t, d)); }
    void applyFrom() override { place(from); }
    void applyTo() override { place(to); }

private:
    // References set after creation (a screen file) are read on the next showing.
    void takePoints();
    void place(glm::vec2 p);
};
