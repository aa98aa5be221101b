#pragma once
// Gives the image of its object the generated picture of one catalogue ball, so a screen file
// can show any ball by its index.
#include "engine/object/component.h"

class BallPicture : public engine::Component {
    TT_COMPONENT(BallPicture)
public:
    int ball = 0;

    void Start() override;
    void Apply();

    static void reflect(engine::Reflector<BallPicture>& r);
};
