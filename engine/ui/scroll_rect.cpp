/*
 * Moves a content rect inside a view and keeps up to two scroll bars showing the same position.
 * Dragging, setting a normalized position and moving a bar all end in a new anchored position for
 * the content, followed by pushToScrollbars, which updates the bars and reports the change.
 * axisBounds supplies the measurements for all of this, with 0 for horizontal and 1 for vertical.
 * The bars' listeners are attached in OnEnable and detached in OnDisable, and UpdateBounds
 * attaches them anew when a bar has been replaced.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/ui/ui_layout.h"

namespace engine::ui {
namespace {
// Tolerance in the view's units, so rounding errors do not count as hidden content or as a gap.
constexpr float kSlack = 0.001f;
}

const RectTransform* ScrollRect::viewRect() const {
    if (const RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

// Both ranges are measured from the view's pivot. Returns false, with the outputs unset, when
// there is no content or the view cannot be measured, so callers must check the result.
bool ScrollRect::axisBounds(int axis, float& contentMin, float& contentSize, float& viewMin, float& viewSize) const {
    const RectTransform* c = content.get();
    if (!c) return false;
    const GameObject& viewObject = viewport ? *viewport->gameObject() : *gameObject();
    // The view's size from the layout of its parents; the content is measured inside it.
    const UiFrame viewFrame = frameOf(viewObject);
    glm::vec2 vSize, vPivot;
    if (viewFrame.valid) {
        vSize = viewFrame.size;
        vPivot = viewFrame.pivot;
    } else if (const RectTransform* v = viewRect()) {
        const Rect r = v->rect();
        vSize = r.size();
        vPivot = v->pivot();
    } else {
        return false;
    }
    const glm::vec2 cSize = sizeIn(vSize, *c);
    // The content's pivot as seen from the view's pivot; the content's lower edge is then found by
    // going back pivot times size.
    const glm::vec2 cOrigin = anchorReference(vSize, vPivot, *c) + c->anchoredPosition();
    viewMin = -vPivot[axis] * vSize[axis];
    viewSize = vSize[axis];
    contentSize = cSize[axis];
    contentMin = cOrigin[axis] - c->pivot()[axis] * cSize[axis];
    // Content smaller than the view behaves as if padded to the view's size around its pivot.
    if (contentSize < viewSize) {
        // Content of 100 with its pivot at the top (1) in a view of 300 has its lower edge moved
        // down by 200, so the top edges still line up.
        contentMin -= (viewSize - contentSize) * c->pivot()[axis];
        contentSize = viewSize;
    }
    return true;
}

float ScrollRect::normalizedOn(int axis) const {
    float contentMin, contentSize, viewMin, viewSize;
    if (!axisBounds(axis, contentMin, contentSize, viewMin, viewSize)) return 0.0f;
    const float hidden = contentSize - viewSize;
    // With nothing hidden the division below would be by about zero, so the answer is 1 if the
    // content hangs below the view and 0 otherwise.
    if (hidden <= kSlack) return viewMin > contentMin + kSlack ? 1.0f : 0.0f;
    // Content 1000 and view 400 hide 600; a content edge 150 below the view's edge reads as 0.25.
    return (viewMin - contentMin) / hidden;
}

void ScrollRect::setNormalizedOn(int axis, float v) {
    RectTransform* c = content.get();
    float contentMin, contentSize, viewMin, viewSize;
    if (!c || !axisBounds(axis, contentMin, contentSize, viewMin, viewSize)) return;
    // std::clamp would let a NaN through and it would end up in the content's position.
    if (std::isnan(v)) return;
    const float hidden = contentSize - viewSize;
    // The inverse of normalizedOn: with 600 hidden, 1 puts the content's lower edge 600 below the
    // view's, and 0 puts them level.
    const float wantMin = viewMin - std::clamp(v, 0.0f, 1.0f) * hidden;
    glm::vec2 p = c->anchoredPosition();
    p[axis] += wantMin - contentMin;
    c->setAnchoredPosition(p);
    pushToScrollbars();
}

float ScrollRect::verticalNormalizedPosition() const { return normalizedOn(1); }
void ScrollRect::setVerticalNormalizedPosition(float v) { setNormalizedOn(1, v); }
float ScrollRect::horizontalNormalizedPosition() const { return normalizedOn(0); }
void ScrollRect::setHorizontalNormalizedPosition(float v) { setNormalizedOn(0, v); }

// Each axis is applied and reported on its own, so listeners can be called twice, the first time
// with only x changed.
void ScrollRect::setNormalizedPosition(glm::vec2 p) {
    setNormalizedOn(0, p.x);
    setNormalizedOn(1, p.y);
}

void ScrollRect::clampContent() {
    RectTransform* c = content.get();
    if (!c) return;
    glm::vec2 p = c->anchoredPosition();
    bool moved = false;
    for (int axis = 0; axis < 2; ++axis) {
        // An axis that does not scroll is left where it is, even if it shows a gap.
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
        float contentMin, contentSize, viewMin, viewSize;
        if (!axisBounds(axis, contentMin, contentSize, viewMin, viewSize)) return;
        const float minOffset = viewMin - contentMin;                          // < 0: a gap below
        const float maxOffset = (viewMin + viewSize) - (contentMin + contentSize);  // > 0: a gap above
        // axisBounds makes the content at least as large as the view, so a gap can be open on one
        // side only.
        if (minOffset < -kSlack) {
            p[axis] += minOffset;
            moved = true;
        } else if (maxOffset > kSlack) {
            p[axis] += maxOffset;
            moved = true;
        }
    }
    if (moved) c->setAnchoredPosition(p);
}

void ScrollRect::pushToScrollbars() {
    // While this is set, onScrollbar ignores the bars, so a position sent to them does not come
    // back as a scroll request.
    pushing_ = true;
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = axis == 0 ? horizontalScrollbar.get() : verticalScrollbar.get();
        if (!bar) continue;
        float contentMin, contentSize, viewMin, viewSize;
        if (!axisBounds(axis, contentMin, contentSize, viewMin, viewSize)) continue;
        // Has to be set before the value, because SetValueWithoutNotify places the handle using
        // the size.
        bar->size = contentSize > 0.0f ? std::clamp(viewSize / contentSize, 0.0f, 1.0f) : 1.0f;
        bar->SetValueWithoutNotify(normalizedOn(axis));
    }
    pushing_ = false;
    const glm::vec2 now = normalizedPosition();
    if (now != lastNormalized_) {
        // The initial -1 means no position has been recorded yet, so the first one is stored
        // without calling listeners.
        const bool first = lastNormalized_.x < 0.0f;
        // Stored before the listeners run, so one that sets the same position again does not start
        // another round.
        lastNormalized_ = now;
        if (!first) onValueChanged.Invoke(now);
    }
}

void ScrollRect::onScrollbar(int axis, float v) {
    if (pushing_) return;
    setNormalizedOn(axis, v);
}

void ScrollRect::UpdateBounds() {
    // The scroll bars may have been swapped since the last frame.
    if (listenedHorizontal_ != horizontalScrollbar || listenedVertical_ != verticalScrollbar) {
        // Also resets dragging_, so isDragging turns false if a bar is replaced during a drag.
        OnDisable();
        OnEnable();
    }
    // Clamping first means the bars and listeners see the corrected position.
    clampContent();
    pushToScrollbars();
}

void ScrollRect::OnBeginDrag(const PointerData&) { dragging_ = true; }

void ScrollRect::OnDrag(const PointerData& p) {
    RectTransform* c = content.get();
    if (!c) return;
    const GameObject& viewObject = viewport ? *viewport->gameObject() : *gameObject();
    const UiFrame frame = frameOf(viewObject);
    // The lengths of the view's axes on screen are pixels per unit: at a scale of 2, a 30 pixel
    // drag moves the content 15 units. An axis of zero length gets no movement rather than a
    // division by zero.
    const float sx = frame.valid ? glm::length(frame.toScreen.ax) : 1.0f;
    const float sy = frame.valid ? glm::length(frame.toScreen.ay) : 1.0f;
    glm::vec2 delta = p.delta * scrollSensitivity;
    if (!horizontal || sx <= 0.0f) delta.x = 0.0f; else delta.x /= sx;
    if (!vertical || sy <= 0.0f) delta.y = 0.0f; else delta.y /= sy;
    c->setAnchoredPosition(c->anchoredPosition() + delta);
    clampContent();
    pushToScrollbars();
}

void ScrollRect::OnEndDrag(const PointerData&) { dragging_ = false; }

void ScrollRect::OnEnable() {
    if (Scrollbar* h = horizontalScrollbar.get())
        horizontalListener_ = h->onValueChanged.AddListener([this](float v) { onScrollbar(0, v); });
    if (Scrollbar* v = verticalScrollbar.get())
        verticalListener_ = v->onValueChanged.AddListener([this](float value) { onScrollbar(1, value); });
    // Remembers which bars hold the listeners, since the public references may point elsewhere by
    // the time these are removed.
    listenedHorizontal_ = horizontalScrollbar;
    listenedVertical_ = verticalScrollbar;
}

void ScrollRect::OnDisable() {
    // The listeners capture this, so they must be gone before the object is.
    if (Scrollbar* h = listenedHorizontal_.get()) h->onValueChanged.RemoveListener(horizontalListener_);
    if (Scrollbar* v = listenedVertical_.get()) v->onValueChanged.RemoveListener(verticalListener_);
    listenedHorizontal_.reset();
    listenedVertical_.reset();
    horizontalListener_ = verticalListener_ = 0;
    dragging_ = false;
}

void ScrollRect::reflect(Reflector<ScrollRect>& r) {
    r.field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("clipContent", &ScrollRect::clipContent)
        .field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .field("verticalScrollbar", &ScrollRect::verticalScrollbar)
        .property<float>(
            "verticalNormalizedPosition", [](const ScrollRect& s) { return s.verticalNormalizedPosition(); },
            [](ScrollRect& s, float v) { s.setVerticalNormalizedPosition(v); })
        .property<float>(
            "horizontalNormalizedPosition", [](const ScrollRect& s) { return s.horizontalNormalizedPosition(); },
            [](ScrollRect& s, float v) { s.setHorizontalNormalizedPosition(v); });
}

}  // namespace engine::ui
