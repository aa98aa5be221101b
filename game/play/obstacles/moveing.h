#pragma once
// Slides its object left and right around where it started.
#include "engine/object/component.h"

class Moveing : public engine::Component {
    TT_COMPONENT(Moveing)
public:
    float Width = 0.2f;
    float Speed = 5.0f;
    float Phase = 0.0f;
    float OriginalPosition = 0.0f;

    void Start() override;
    void Update() override;

    static void reflect(engine::Reflector<Moveing>& r);
};
