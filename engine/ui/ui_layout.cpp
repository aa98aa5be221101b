/*
 * Turns anchors, sizes, pivots and transforms into frames that map a widget's local units to
 * screen pixels. A frame starts at rootCanvasFrame and is carried down by childFrame, one call per
 * object; frameOf does that walk for a single object. Nothing is cached, so a frame reflects the
 * component values at the moment of the call. widgetsOf sorts an object's components by role in
 * one pass, and the pointers it returns are borrowed from the object.
 */
#include "engine/ui/ui_layout.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/object/game_object.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine::ui {
namespace {
constexpr int kMaxDepth = 128;
}

// Solves origin + ax * x + ay * y = screen by Cramer's rule. With origin (960, 540) and unrotated
// axes of length 2, screen (980, 540) gives d = (20, 0), det = 4 and local (40 / 4, 0) = (10, 0).
// On failure local is left unwritten.
bool Affine2::invert(glm::vec2 screen, glm::vec2& local) const {
    const float det = ax.x * ay.y - ay.x * ax.y;
    if (std::fabs(det) < 1e-12f) return false;
    const glm::vec2 d = screen - origin;
    local = {(d.x * ay.y - ay.x * d.y) / det, (ax.x * d.y - d.x * ax.y) / det};
    return true;
}

bool UiFrame::contains(glm::vec2 screen) const {
    glm::vec2 local;
    if (!valid || !toScreen.invert(screen, local)) return false;
    return localRect().Contains(local);
}

Rect UiFrame::screenRect() const {
    const Rect r = localRect();
    const glm::vec2 centre = toScreen.apply(r.center());
    const glm::vec2 size{glm::length(toScreen.ax) * r.width, glm::length(toScreen.ay) * r.height};
    return Rect::FromCenter(centre, size);
}

float UiFrame::rotationDegrees() const {
    if (toScreen.ax.y == 0.0f) return toScreen.ax.x >= 0.0f ? 0.0f : 180.0f;
    return glm::degrees(std::atan2(toScreen.ax.y, toScreen.ax.x));
}

void UiFrame::corners(glm::vec2 out[4]) const {
    const Rect r = localRect();
    out[0] = toScreen.apply({r.xMin(), r.yMin()});
    out[1] = toScreen.apply({r.xMin(), r.yMax()});
    out[2] = toScreen.apply({r.xMax(), r.yMax()});
    out[3] = toScreen.apply({r.xMax(), r.yMin()});
}

Rect UiFrame::screenBounds() const {
    // Without rotation two opposite corners are enough. They still go through min and max, because
    // a negative scale swaps them.
    if (toScreen.ax.y == 0.0f && toScreen.ay.x == 0.0f) {
        const Rect r = localRect();
        const glm::vec2 a = toScreen.apply(r.min());
        const glm::vec2 b = toScreen.apply(r.max());
        const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    glm::vec2 c[4];
    corners(c);
    glm::vec2 lo = c[0], hi = c[0];
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, c[i]);
        hi = glm::max(hi, c[i]);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Widgets::clipsChildren() const {
    if (mask && mask->enabled()) return true;
    return scroll && scroll->enabled() && scroll->clipContent && !scroll->viewport;
}

bool Widgets::takesPresses() const {
    for (int i = 0; i < graphicCount; ++i)
        if (graphics[i]->raycastTarget && graphics[i]->enabled()) return true;
    if (selectable && selectable->enabled()) return true;
    return scroll && scroll->enabled();
}

namespace {
void addWidget(Widgets& w, UiBehaviour* ui) {
    switch (ui->widgetKind()) {
        case WidgetKind::Graphic:
            // The first two graphics found are kept and later ones ignored; for the other kinds
            // the first one wins. Disabled widgets are recorded too, so callers check enabled().
            if (w.graphicCount < 2) w.graphics[w.graphicCount++] = static_cast<Graphic*>(ui);
            break;
        case WidgetKind::Selectable:
            if (!w.selectable) w.selectable = static_cast<Selectable*>(ui);
            break;
        case WidgetKind::ScrollRect:
            if (!w.scroll) w.scroll = static_cast<ScrollRect*>(ui);
            break;
        case WidgetKind::RectMask:
            if (!w.mask) w.mask = static_cast<RectMask*>(ui);
            break;
        case WidgetKind::Other: break;
    }
}
}  // namespace

RectTransform* rectTransformOf(const GameObject& object) {
    for (const auto& c : object.components())
        if (isExactly<RectTransform>(*c) && !c->pendingDestroy()) return static_cast<RectTransform*>(c.get());
    return nullptr;
}

Widgets widgetsOf(const GameObject& object) {
    Widgets w;
    for (const auto& owned : object.components()) {
        Component* c = owned.get();
        if (c->pendingDestroy()) continue;
        if (isExactly<RectTransform>(*c)) {
            if (!w.rect) w.rect = static_cast<RectTransform*>(c);
        } else if (isExactly<Image>(*c)) {
            addWidget(w, static_cast<Image*>(c));
        } else if (isExactly<Text>(*c)) {
            addWidget(w, static_cast<Text*>(c));
        } else if (isExactly<Button>(*c)) {
            addWidget(w, static_cast<Button*>(c));
        } else if (isExactly<Canvas>(*c)) {
            if (!w.canvas) w.canvas = static_cast<Canvas*>(c);
        } else if (auto* ui = c->as<UiBehaviour>()) {
            addWidget(w, ui);
        }
    }
    return w;
}

Canvas* rootCanvasOf(const GameObject& object) {
    Canvas* root = nullptr;
    for (const GameObject* o = &object; o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

glm::vec2 screenSizeOf(const GameObject& object) {
    Engine& e = object.engine();
    return {static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight())};
}

UiFrame rootCanvasFrame(const Canvas& canvas, glm::vec2 screen) {
    UiFrame f;
    const float s = canvas.scaleFactor();
    // A 1920x1080 screen at scale 2 gives a 960x540 canvas whose local corner (480, 270) lands on
    // 960 + 2 * 480 = 1920 and 540 + 2 * 270 = 1080. The scale divides the screen size, so it must
    // not be zero.
    f.toScreen.origin = screen * 0.5f;
    f.toScreen.ax = {s, 0.0f};
    f.toScreen.ay = {0.0f, s};
    f.size = screen / s;
    f.pivot = glm::vec2(0.5f);
    f.valid = true;
    return f;
}

glm::vec2 anchorReference(glm::vec2 parentSize, glm::vec2 parentPivot, const RectTransform& rect) {
    const glm::vec2 parentMin = -parentPivot * parentSize;
    const glm::vec2 minPoint = parentMin + rect.anchorMin() * parentSize;
    const glm::vec2 maxPoint = parentMin + rect.anchorMax() * parentSize;
    // Picks the point between the anchors that the rect's own pivot names. In a 400-wide parent
    // with pivot 0.5, anchors 0.25 and 0.75 lie at -100 and 100, so pivot 0 gives -100 and pivot
    // 0.5 gives 0.
    return minPoint + (maxPoint - minPoint) * rect.pivot();
}

glm::vec2 sizeIn(glm::vec2 parentSize, const RectTransform& rect) {
    // In that same parent the width is 0.5 * 400 plus sizeDelta, so 220 for a sizeDelta of 20.
    // Where both anchors coincide, the size is sizeDelta alone.
    return (rect.anchorMax() - rect.anchorMin()) * parentSize + rect.sizeDelta();
}

UiFrame childFrame(const UiFrame& parent, const GameObject& child, const RectTransform* rect) {
    UiFrame f;
    const Transform& tr = child.transform();
    glm::vec2 origin;
    if (rect) {
        origin = anchorReference(parent.size, parent.pivot, *rect) + rect->anchoredPosition();
        f.size = sizeIn(parent.size, *rect);
        f.pivot = rect->pivot();
    } else {
        origin = glm::vec2(tr.localPosition());
        f.size = parent.size;
        f.pivot = parent.pivot;
    }
    glm::vec2 lax{1.0f, 0.0f}, lay{0.0f, 1.0f};
    const glm::quat q = tr.localRotation();
    // With x, y and z all zero there is no rotation and the matrix is skipped. Otherwise the xy
    // parts of its first two columns are the turned axes, which a tilt about x or y shortens.
    if (q.x != 0.0f || q.y != 0.0f || q.z != 0.0f) {
        const glm::mat3 m = glm::mat3_cast(q);
        lax = {m[0][0], m[0][1]};
        lay = {m[1][0], m[1][1]};
    }
    const glm::vec3 s = tr.localScale();
    // Scaling the already turned axes applies the scale first and the rotation second, along the
    // widget's own directions.
    lax *= s.x;
    lay *= s.y;
    f.toScreen.origin = parent.toScreen.apply(origin);
    f.toScreen.ax = parent.toScreen.applyLinear(lax);
    f.toScreen.ay = parent.toScreen.applyLinear(lay);
    f.valid = parent.valid;
    return f;
}

UiFrame frameOf(const GameObject& object) {
    const GameObject* chain[kMaxDepth];
    int depth = 0;
    const GameObject* rootObject = nullptr;
    const Canvas* root = nullptr;
    // Climbs past the first canvas it meets, because an outer one may be the root. The depth limit
    // keeps chain within its array.
    for (const GameObject* o = &object; o && depth < kMaxDepth; o = o->parent()) {
        chain[depth++] = o;
        if (const Canvas* c = o->GetComponent<Canvas>()) {
            root = c;
            rootObject = o;
        }
    }
    if (!root) return {};
    // Objects above the root canvas take no part, so the way down starts just below it. For the
    // root object itself the loop runs zero times and the canvas frame is returned.
    int i = depth - 1;
    while (chain[i] != rootObject) --i;
    UiFrame f = rootCanvasFrame(*root, screenSizeOf(object));
    for (--i; i >= 0; --i) f = childFrame(f, *chain[i], rectTransformOf(*chain[i]));
    return f;
}

}  // namespace engine::ui
