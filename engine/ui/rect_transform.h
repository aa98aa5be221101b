#pragma once
// Where a widget sits inside its parent's rect, in canvas units (the canvas's reference
// resolution, y up). The anchors are fractions of the parent's rect; the anchored position is
// the pivot's offset from the anchor point; sizeDelta is the size beyond the anchors' span.
//
// The layout keeps the object's Transform in step: a root canvas is placed at the screen centre
// and scaled by its scale factor, so every widget's world position (transform().position()) is
// its pivot in screen pixels. Moving the Transform moves the anchored position by the same amount,
// so tweens may drive either. Rotation and scale come from the Transform.
//
// The layout only revisits what changed: the setters below mark the rect (and so its subtree)
// for the next layout pass; activation, parenting and screen size changes are seen by the module.
#include <glm/vec2.hpp>

#include "engine/object/component.h"
#include "engine/ui/rect.h"

namespace engine::ui {

class RectTransform : public Component {
    TT_COMPONENT(RectTransform)
public:
    enum class Axis { Horizontal, Vertical };

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void setAnchorMin(glm::vec2 v);
    void setAnchorMax(glm::vec2 v);
    void setPivot(glm::vec2 v);
    void setSizeDelta(glm::vec2 v);

    glm::vec2 anchoredPosition() const;
    void setAnchoredPosition(glm::vec2 p);

    // Convenience setters.
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        setAnchorMin(min);
        setAnchorMax(max);
    }
    // Fills the parent, inset by the given margins (left, bottom) and (right, top).
    void Stretch(glm::vec2 insetMin = glm::vec2(0.0f), glm::vec2 insetMax = glm::vec2(0.0f));
    // Anchored at one point of the parent with a fixed size.
    void Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivotPoint = glm::vec2(0.5f));
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // The offsets of the lower-left and upper-right corners from their anchors.
    glm::vec2 offsetMin() const;
    glm::vec2 offsetMax() const;
    void setOffsetMin(glm::vec2 v);
    void setOffsetMax(glm::vec2 v);

    // The rect in its own units, relative to the pivot (x, y: lower-left corner), from the
    // current layout of its parents.
    Rect rect() const;
    float width() const { return rect().width; }
    float height() const { return rect().height; }
    // The rect on screen in pixels, before rotation (the rotation is screenRotation()).
    Rect screenRect() const;
    float screenRotation() const;
    // The four corners on screen (lower-left, upper-left, upper-right, lower-right), rotation included.
    void GetScreenCorners(glm::vec2 corners[4]) const;

    RectTransform() = default;
    RectTransform(const RectTransform& other);

    void Awake() override;
    static void reflect(Reflector<RectTransform>& r);

    // Layout internals: the Transform's xy as last written by the layout.
    void syncFromTransform() const;
    void writeLocalPosition(glm::vec2 anchorReference);
    // A root canvas's own rect: the whole canvas, its anchored position the canvas's centre.
    void setRootLayout(glm::vec2 canvasSize);
    // Waiting for the layout: its geometry changed since it was last laid out.
    bool layoutDirty() const { return layoutDirty_; }
    void clearLayoutDirty() { layoutDirty_ = false; }

private:
    void markLayoutDirty();

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f};
    bool layoutDirty_ = false;
    mutable glm::vec2 anchoredPosition_{0.0f};
    mutable glm::vec2 syncedLocal_{0.0f};
};

}  // namespace engine::ui
