#pragma once
// A marker the level templates carry; it does nothing by itself.
#include "engine/object/component.h"

class DisbaleCustom : public engine::Component {
    TT_COMPONENT(DisbaleCustom)
};
