/*
 * Maps a value from 0 to 1 to the position of a handle along a track, and a pointer position back
 * to a value. UpdateVisuals does the first by setting the handle's anchors, setFromPointer the
 * second, and both use size as the handle's share of the track. Pointer input passes through
 * setValue, which notifies listeners; SetValueWithoutNotify moves the handle silently.
 */
#include "engine/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/ui/ui_layout.h"

namespace engine::ui {
namespace {
bool vertical(ScrollbarDirection d) {
    return d == ScrollbarDirection::BottomToTop || d == ScrollbarDirection::TopToBottom;
}
bool reversed(ScrollbarDirection d) {
    return d == ScrollbarDirection::RightToLeft || d == ScrollbarDirection::TopToBottom;
}
// NaN becomes 0, since std::clamp would return it unchanged.
float clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void Scrollbar::SetValueWithoutNotify(float v) {
    value_ = clamp01(v);
    UpdateVisuals();
}

void Scrollbar::setValue(float v) {
    const float next = clamp01(v);
    if (next == value_) return;
    // Value and handle are updated before the event, so listeners that read the bar see the new
    // state.
    value_ = next;
    UpdateVisuals();
    onValueChanged.Invoke(value_);
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.get();
    if (!handle) return;
    const float share = clamp01(size);
    const int axis = vertical(direction) ? 1 : 0;
    const int other = 1 - axis;
    const float v = reversed(direction) ? 1.0f - value_ : value_;
    // Only the part of the track not filled by the handle is travelled: size 0.25 and value 0.5
    // give anchors 0.375 to 0.625.
    const float start = v * (1.0f - share);
    glm::vec2 lo, hi;
    lo[other] = 0.0f;
    hi[other] = 1.0f;
    lo[axis] = start;
    hi[axis] = start + share;
    handle->SetAnchors(lo, hi);
}

void Scrollbar::setFromPointer(glm::vec2 screen) {
    const GameObject* track = gameObject();
    // The handle's anchors are fractions of its parent, so that parent is the track to measure
    // against.
    if (RectTransform* h = handleRect.get(); h && h->gameObject()->parent()) track = h->gameObject()->parent();
    const UiFrame frame = frameOf(*track);
    glm::vec2 local;
    if (!frame.valid || !frame.toScreen.invert(screen, local)) return;
    const Rect r = frame.localRect();
    const int axis = vertical(direction) ? 1 : 0;
    const float span = (axis == 0 ? r.width : r.height) * (1.0f - clamp01(size));
    // A handle that fills the track has nowhere to go, and the division below needs a positive
    // span.
    if (span <= 0.0f) return;
    const float handleHalf = (axis == 0 ? r.width : r.height) * clamp01(size) * 0.5f;
    // Centres the handle on the pointer: on a track of 400 with size 0.25 the span is 300 and half
    // the handle 50, so a pointer at 200 gives 0.5.
    float t = ((axis == 0 ? local.x - r.x : local.y - r.y) - handleHalf) / span;
    t = clamp01(t);
    setValue(reversed(direction) ? 1.0f - t : t);
}

void Scrollbar::OnPointerDown(const PointerData& p) {
    Selectable::OnPointerDown(p);
    setFromPointer(p.position);
}

void Scrollbar::OnDrag(const PointerData& p) {
    // Checked on every move, so a bar that stops being interactable during a drag no longer
    // follows the pointer.
    if (IsInteractable()) setFromPointer(p.position);
}

void Scrollbar::reflect(Reflector<Scrollbar>& r) {
    r.field("interactable", &Scrollbar::interactable)
        .field("direction", &Scrollbar::direction)
        .field("size", &Scrollbar::size)
        .field("handleRect", &Scrollbar::handleRect)
        .field("targetGraphic", &Scrollbar::targetGraphic)
        .property<float>(
            "value", [](const Scrollbar& s) { return s.value(); }, [](Scrollbar& s, float v) { s.setValue(v); });
}

}  // namespace engine::ui
