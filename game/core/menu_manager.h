#pragma once
// Keeps its object alive across scene loads once it starts.
#include "engine/object/component.h"

class MenuManager : public engine::Component {
    TT_COMPONENT(MenuManager)
public:
    void Start() override;
};
