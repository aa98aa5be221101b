/*
 * Turns anchors, pivot, size and anchored position into a place inside the parent, and keeps that
 * place and the object's Transform in agreement. Changes to anchors, pivot or size are queued with
 * the UI module for a later layout, while a new anchored position moves the Transform at once.
 * syncedLocal_ remembers the Transform's xy as last accounted for, so any difference found later
 * is an outside move. Code that touches the anchored position therefore has to fold in that
 * difference first.
 */
#include "engine/ui/rect_transform.h"

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_module.h"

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

// A copy waits for its own first layout, which attaching it brings.
RectTransform::RectTransform(const RectTransform& other)
    : Component(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      sizeDelta_(other.sizeDelta_),
      anchoredPosition_(other.anchoredPosition_),
      syncedLocal_(other.syncedLocal_) {}

void RectTransform::Awake() {
    // Taking the current position as already synced keeps a Transform placed beforehand from being
    // counted as a move and added to the anchored position.
    syncedLocal_ = glm::vec2(transform().localPosition());
    markLayoutDirty();
}

void RectTransform::markLayoutDirty() {
    // A rect that is already waiting is not reported again until clearLayoutDirty, so several
    // setters in a row queue it once.
    if (layoutDirty_ || !gameObject()) return;
    layoutDirty_ = true;
    if (auto* ui = engine().module<UiModule>()) ui->markLayoutDirty(this);
}

void RectTransform::setAnchorMin(glm::vec2 v) {
    if (v == anchorMin_) return;
    anchorMin_ = v;
    markLayoutDirty();
}

void RectTransform::setAnchorMax(glm::vec2 v) {
    if (v == anchorMax_) return;
    anchorMax_ = v;
    markLayoutDirty();
}

void RectTransform::setPivot(glm::vec2 v) {
    if (v == pivot_) return;
    pivot_ = v;
    markLayoutDirty();
}

void RectTransform::setSizeDelta(glm::vec2 v) {
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    markLayoutDirty();
}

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
    // Picks up any pending outside move first; otherwise delta would be measured from an outdated
    // position.
    syncFromTransform();
    const glm::vec2 delta = p - anchoredPosition_;
    anchoredPosition_ = p;
    if (delta == glm::vec2(0.0f)) return;
    Transform& tr = transform();
    const glm::vec3 local = tr.localPosition();
    // The Transform shifts by the same delta, so the anchor point need not be known here.
    // Recording the result as synced stops syncFromTransform from adding this move a second time.
    syncedLocal_ = glm::vec2(local) + delta;
    tr.setLocalPosition({syncedLocal_, local.z});
}

void RectTransform::writeLocalPosition(glm::vec2 anchorRef) {
    // Must come before the position is overwritten, or a tween's move since the last sync would be
    // lost.
    syncFromTransform();
    const glm::vec2 want = anchorRef + anchoredPosition_;
    Transform& tr = transform();
    const glm::vec3 local = tr.localPosition();
    // Writes only on a real change and keeps z, which the layout does not own.
    if (glm::vec2(local) != want) tr.setLocalPosition({want, local.z});
    syncedLocal_ = want;
}

void RectTransform::setRootLayout(glm::vec2 canvasSize) {
    setAnchorMin(glm::vec2(0.0f));
    setAnchorMax(glm::vec2(0.0f));
    setPivot(glm::vec2(0.5f));
    setSizeDelta(canvasSize);
    // Set directly, without moving the Transform: a 1920 x 1080 canvas gets (960, 540). The sync
    // on the next line keeps the Transform's own position from being added to it.
    anchoredPosition_ = canvasSize * 0.5f;
    syncedLocal_ = glm::vec2(transform().localPosition());
}

void RectTransform::Stretch(glm::vec2 insetMin, glm::vec2 insetMax) {
    SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    // With the pivot in the middle, insets (10, 20) and (30, 40) give a sizeDelta of (-40, -60)
    // and a position of (-10, -10). In a parent 800 wide the rect then runs from 10 to 770.
    setSizeDelta(-(insetMin + insetMax));
    setAnchoredPosition(insetMin * (glm::vec2(1.0f) - pivot_) - insetMax * pivot_);
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivotPoint) {
    SetAnchors(anchor, anchor);
    setPivot(pivotPoint);
    setSizeDelta(size);
    setAnchoredPosition(position);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const UiFrame parent = parentFrameOf(*gameObject());
    glm::vec2 next = sizeDelta_;
    // Takes off what the anchors already span: anchors 0.25 to 0.75 in a parent 800 wide cover
    // 400, so a size of 500 needs a sizeDelta of 100.
    next[i] = size - (anchorMax_[i] - anchorMin_[i]) * parent.size[i];
    setSizeDelta(next);
}

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
glm::vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }

void RectTransform::setOffsetMin(glm::vec2 v) {
    const glm::vec2 delta = v - offsetMin();
    // The size gives up delta and the pivot takes its share of it, which leaves offsetMax where it
    // was. setOffsetMax mirrors this and holds offsetMin still.
    setSizeDelta(sizeDelta_ - delta);
    setAnchoredPosition(anchoredPosition() + delta * (glm::vec2(1.0f) - pivot_));
}

void RectTransform::setOffsetMax(glm::vec2 v) {
    const glm::vec2 delta = v - offsetMax();
    setSizeDelta(sizeDelta_ + delta);
    setAnchoredPosition(anchoredPosition() + delta * pivot_);
}

Rect RectTransform::rect() const {
    const UiFrame parent = parentFrameOf(*gameObject());
    const glm::vec2 size = sizeIn(parent.size, *this);
    // The pivot is the origin, so pivot (0.5, 0) and size 200 x 100 give (-100, 0, 200, 100).
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect RectTransform::screenRect() const { return frameOf(*gameObject()).screenRect(); }
float RectTransform::screenRotation() const { return frameOf(*gameObject()).rotationDegrees(); }
void RectTransform::GetScreenCorners(glm::vec2 corners[4]) const { frameOf(*gameObject()).corners(corners); }

void RectTransform::reflect(Reflector<RectTransform>& r) {
    r.property<glm::vec2>(
         "anchorMin", [](const RectTransform& t) { return t.anchorMin(); },
         [](RectTransform& t, glm::vec2 v) { t.setAnchorMin(v); })
        .property<glm::vec2>(
            "anchorMax", [](const RectTransform& t) { return t.anchorMax(); },
            [](RectTransform& t, glm::vec2 v) { t.setAnchorMax(v); })
        .property<glm::vec2>(
            "pivot", [](const RectTransform& t) { return t.pivot(); }, [](RectTransform& t, glm::vec2 v) { t.setPivot(v); })
        .property<glm::vec2>(
            "sizeDelta", [](const RectTransform& t) { return t.sizeDelta(); },
            [](RectTransform& t, glm::vec2 v) { t.setSizeDelta(v); })
        .property<glm::vec2>(
            "anchoredPosition", [](const RectTransform& t) { return t.anchoredPosition(); },
            [](RectTransform& t, glm::vec2 p) { t.setAnchoredPosition(p); });
}

}  // namespace engine::ui
