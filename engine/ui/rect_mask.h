#pragma once
// Children of this object are drawn, and take presses, only inside its rect.
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class RectMask : public UiBehaviour {
    TT_COMPONENT(RectMask)
public:
    WidgetKind widgetKind() const override { return WidgetKind::RectMask; }
};

}  // namespace engine::ui
