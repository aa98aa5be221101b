#pragma once
// Keeps its object alive across scene loads once it starts.
#include "engine/object/component.h"

class DontDestroyOnLoadScript : public engine::Component {
    TT_COMPONENT(DontDestroyOnLoadScript)
public:
    void Start() override;
};
