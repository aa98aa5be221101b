/*
 * Maps a pointer position to a value between two limits, and the value back to anchors for the
 * fill and the handle. A press or drag becomes a fraction of the slide area, then goes through
 * setNormalizedValue to setValue, which clamps it, moves the visuals and notifies listeners.
 * Writes to value_ pass through clampValue, but changing a limit does not clamp the stored value
 * again until the next set.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/ui/ui_layout.h"

namespace engine::ui {
namespace {
bool vertical(SliderDirection d) { return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom; }
bool reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
}  // namespace

// Limits given in reverse order are accepted. NaN becomes the lower limit, because std::clamp
// would let it through and setValue would then see a change every time.
float Slider::clampValue(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = clampValue(v);
    UpdateVisuals();
}

void Slider::setValue(float v) {
    const float next = clampValue(v);
    // Compared after clamping, so dragging on past the end of the track does not notify again.
    if (next == value_) return;
    value_ = next;
    UpdateVisuals();
    onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // Also holds for swapped limits: with minValue 10, maxValue 0 and value 7.5 it is -2.5 / -10 =
    // 0.25.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * t); }

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const int axis = vertical(direction) ? 1 : 0;
    const int other = 1 - axis;
    if (RectTransform* fill = fillRect.get()) {
        glm::vec2 lo, hi;
        lo[other] = 0.0f;
        hi[other] = 1.0f;
        // At t = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
        lo[axis] = reversed(direction) ? 1.0f - t : 0.0f;
        hi[axis] = reversed(direction) ? 1.0f : t;
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        const float at = reversed(direction) ? 1.0f - t : t;
        glm::vec2 lo, hi;
        lo[other] = 0.0f;
        hi[other] = 1.0f;
        lo[axis] = hi[axis] = at;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::setFromPointer(glm::vec2 screen) {
    // The handle moves across its parent (the slide area); without one, across the slider.
    const GameObject* area = gameObject();
    if (RectTransform* h = handleRect.get(); h && h->gameObject()->parent()) area = h->gameObject()->parent();
    else if (RectTransform* f = fillRect.get(); f && f->gameObject()->parent()) area = f->gameObject()->parent();
    const UiFrame frame = frameOf(*area);
    glm::vec2 local;
    if (!frame.valid || !frame.toScreen.invert(screen, local)) return;
    const Rect r = frame.localRect();
    const int axis = vertical(direction) ? 1 : 0;
    const float span = axis == 0 ? r.width : r.height;
    if (span <= 0.0f) return;
    // In an area 200 wide with r.x = -100, local.x = -50 gives 50 / 200 = 0.25, or 0.75 once
    // reversed.
    float t = ((axis == 0 ? local.x - r.x : local.y - r.y)) / span;
    t = std::clamp(t, 0.0f, 1.0f);
    if (reversed(direction)) t = 1.0f - t;
    setNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerData& p) {
    Selectable::OnPointerDown(p);
    setFromPointer(p.position);
}

void Slider::OnDrag(const PointerData& p) {
    // The widget may have been made non-interactable since the press.
    if (IsInteractable()) setFromPointer(p.position);
}

void Slider::reflect(Reflector<Slider>& r) {
    r.field("interactable", &Slider::interactable)
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("direction", &Slider::direction)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("targetGraphic", &Slider::targetGraphic)
        .property<float>(
            "value", [](const Slider& s) { return s.value(); }, [](Slider& s, float v) { s.setValue(v); });
}

}  // namespace engine::ui
