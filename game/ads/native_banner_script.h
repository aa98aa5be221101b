#pragma once
// A placement: the screen that carries it swaps the banner for the MREC while it is open.
#include "engine/object/component.h"

class nativeBannerScript : public engine::Component {
    TT_COMPONENT(nativeBannerScript)
public:
    void OnEnable() override;
    void OnDisable() override;
};
