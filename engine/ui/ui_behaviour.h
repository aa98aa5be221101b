#pragma once
// The common base of the widget components, so the layout finds an object's widgets in one
// pass over its components.
#include "engine/object/component.h"

namespace engine::ui {

enum class WidgetKind : unsigned char { Graphic, Selectable, ScrollRect, RectMask, Other };

class UiBehaviour : public Component {
public:
    virtual WidgetKind widgetKind() const = 0;
};

}  // namespace engine::ui
