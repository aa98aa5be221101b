#pragma once
// A scroll bar: value 0..1 along its direction (for the default BottomToTop, 1 is the top) and
// the handle's size as a fraction of the track. A scroll view with this as its bar keeps the two
// in step both ways.
#include "engine/object/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Scrollbar : public Selectable {
    TT_COMPONENT(Scrollbar)
public:
    ScrollbarDirection direction = ScrollbarDirection::BottomToTop;
    float size = 0.2f;  // the handle's share of the track, 0..1
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float v);
    void SetValueWithoutNotify(float v);

    bool wantsDrag() const override { return true; }
    void OnPointerDown(const PointerData& p) override;
    void OnDrag(const PointerData& p) override;

    // Places the handle for the current value and size (the layout calls it).
    void UpdateVisuals();

    static void reflect(Reflector<Scrollbar>& r);

private:
    void setFromPointer(glm::vec2 screen);
    float value_ = 1.0f;
};

}  // namespace engine::ui
