#include "engine/ui/rect_transform.h"

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/ui/ui_layout.h"

namespace engine::ui {
namespace {
// The frame of the parent, or a screen-sized stand-in when the parent is not under a canvas.
UiFrame parentFrameOf(const GameObject& object) {
    if (const GameObject* parent = object.parent()) {
        UiFrame f = frameOf(*parent);
        if (f.valid) return f;
    }
    UiFrame f;
    f.size = screenSizeOf(object);
    return f;
}
}  // namespace

void RectTransform::Awake() { syncedLocal_ = glm::vec2(transform().localPosition()); }

void RectTransform::syncFromTransform() const {
    const glm::vec2 local(gameObject()->transform().localPosition());
    if (local == syncedLocal_) return;
    // Someone moved the Transform (a tween, game code): the anchored position follows.
    anchoredPosition_ += local - syncedLocal_;
    syncedLocal_ = local;
}

glm::vec2 RectTransform::anchoredPosition() const {
    syncFromTransform();
    return anchoredPosition_;
}

void RectTransform::setAnchoredPosition(glm::vec2 p) {
    syncFromTransform();
    const glm::vec2 delta = p - anchoredPosition_;
    anchoredPosition_ = p;
    if (delta == glm::vec2(0.0f)) return;
    Transform& tr = transform();
    const glm::vec3 local = tr.localPosition();
    syncedLocal_ = glm::vec2(local) + delta;
    tr.setLocalPosition({syncedLocal_, local.z});
}

void RectTransform::writeLocalPosition(glm::vec2 anchorRef) {
    syncFromTransform();
    const glm::vec2 want = anchorRef + anchoredPosition_;
    Transform& tr = transform();
    const glm::vec3 local = tr.localPosition();
    if (glm::vec2(local) != want) tr.setLocalPosition({want, local.z});
    syncedLocal_ = want;
}

void RectTransform::setRootLayout(glm::vec2 canvasSize) {
    anchorMin = anchorMax = glm::vec2(0.0f);
    pivot = glm::vec2(0.5f);
    sizeDelta = canvasSize;
    anchoredPosition_ = canvasSize * 0.5f;
    syncedLocal_ = glm::vec2(transform().localPosition());
}

void RectTransform::Stretch(glm::vec2 insetMin, glm::vec2 insetMax) {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    sizeDelta = -(insetMin + insetMax);
    setAnchoredPosition(insetMin * (glm::vec2(1.0f) - pivot) - insetMax * pivot);
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivotPoint) {
    anchorMin = anchorMax = anchor;
    pivot = pivotPoint;
    sizeDelta = size;
    setAnchoredPosition(position);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const UiFrame parent = parentFrameOf(*gameObject());
    sizeDelta[i] = size - (anchorMax[i] - anchorMin[i]) * parent.size[i];
}

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta * pivot; }
glm::vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta * (glm::vec2(1.0f) - pivot); }

void RectTransform::setOffsetMin(glm::vec2 v) {
    const glm::vec2 delta = v - offsetMin();
    sizeDelta -= delta;
    setAnchoredPosition(anchoredPosition() + delta * (glm::vec2(1.0f) - pivot));
}

void RectTransform::setOffsetMax(glm::vec2 v) {
    const glm::vec2 delta = v - offsetMax();
    sizeDelta += delta;
    setAnchoredPosition(anchoredPosition() + delta * pivot);
}

Rect RectTransform::rect() const {
    const UiFrame parent = parentFrameOf(*gameObject());
    const glm::vec2 size = sizeIn(parent.size, *this);
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::screenRect() const { return frameOf(*gameObject()).screenRect(); }
float RectTransform::screenRotation() const { return frameOf(*gameObject()).rotationDegrees(); }
void RectTransform::GetScreenCorners(glm::vec2 corners[4]) const { frameOf(*gameObject()).corners(corners); }

void RectTransform::reflect(Reflector<RectTransform>& r) {
    r.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .property<glm::vec2>(
            "anchoredPosition", [](const RectTransform& t) { return t.anchoredPosition(); },
            [](RectTransform& t, glm::vec2 p) { t.setAnchoredPosition(p); });
}

}  // namespace engine::ui
