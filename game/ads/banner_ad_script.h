#pragma once
// A placement: the screen that carries it shows the banner while it is open.
#include "engine/object/component.h"

class banneradscript : public engine::Component {
    TT_COMPONENT(banneradscript)
public:
    void OnEnable() override;
    void OnDisable() override;
};
