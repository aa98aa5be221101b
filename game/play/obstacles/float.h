#pragma once
// Bobs its object up and down around the height it started at.
#include "engine/object/component.h"

class Float : public engine::Component {
    TT_COMPONENT(Float)
public:
    float Height = 0.2f;
    int Speed = 5;
    float Phase = 0.0f;
    float OriginalPosition = 0.0f;

    void Start() override;
    void Update() override;

    static void reflect(engine::Reflector<Float>& r);
};
