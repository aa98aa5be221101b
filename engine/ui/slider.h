#pragma once
// A value between minValue and maxValue set by dragging along the slider. The layout stretches
// fillRect up to the value and moves handleRect to it. Setting the value through setValue
// notifies onValueChanged when it changes; SetValueWithoutNotify does not.
#include "engine/object/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
    TT_COMPONENT(Slider)
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t);

    bool wantsDrag() const override { return true; }
    void OnPointerDown(const PointerData& p) override;
    void OnDrag(const PointerData& p) override;

    // Places the fill and the handle for the current value (the layout calls it).
    void UpdateVisuals();

    static void reflect(Reflector<Slider>& r);

private:
    float clampValue(float v) const;
    void setFromPointer(glm::vec2 screen);
    float value_ = 0.0f;
};

}  // namespace engine::ui
