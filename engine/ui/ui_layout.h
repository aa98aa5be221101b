#pragma once
// The geometry of the layout, shared by the layout pass, hit testing and the draw list:
// where each widget's rect lies on screen, computed top-down from its root canvas.
#include <glm/vec2.hpp>

#include "engine/object/component.h"
#include "engine/ui/rect.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;
class Graphic;
class RectMask;
class RectTransform;
class ScrollRect;
class Selectable;

// A 2D affine map from a widget's local units (relative to its pivot) to screen pixels.
struct Affine2 {
    glm::vec2 origin{0.0f};
    glm::vec2 ax{1.0f, 0.0f};
    glm::vec2 ay{0.0f, 1.0f};

    glm::vec2 apply(glm::vec2 p) const { return origin + ax * p.x + ay * p.y; }
    glm::vec2 applyLinear(glm::vec2 v) const { return ax * v.x + ay * v.y; }
    // False when the map squashes everything (a zero scale).
    bool invert(glm::vec2 screen, glm::vec2& local) const;
};

// One widget's laid-out rect: its local rect is (-pivot * size, size).
struct UiFrame {
    Affine2 toScreen;
    glm::vec2 size{0.0f};
    glm::vec2 pivot{0.5f};
    bool valid = false;

    Rect localRect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
    bool contains(glm::vec2 screen) const;
    // The rect on screen before rotation, and the rotation in degrees.
    Rect screenRect() const;
    float rotationDegrees() const;
    // Axis-aligned bounds of the rotated rect.
    Rect screenBounds() const;
    void corners(glm::vec2 out[4]) const;
};

// The widget components of one object, found in one pass over its components.
struct Widgets {
    RectTransform* rect = nullptr;
    Graphic* graphics[2] = {nullptr, nullptr};
    int graphicCount = 0;
    Selectable* selectable = nullptr;
    ScrollRect* scroll = nullptr;
    RectMask* mask = nullptr;
    Canvas* canvas = nullptr;

    // Children are cut to this object's rect.
    bool clipsChildren() const;
    // Takes presses: an enabled raycast-target graphic, selectable or scroll view.
    bool takesPresses() const;
};

// An exact type check through the reflected type, far cheaper than a failed dynamic_cast;
// subclasses of the widgets (a game's own button) fall back to one cast.
template <class T>
bool isExactly(const Component& c) {
    return &c.typeInfo() == &typeInfoOf<T>();
}

Widgets widgetsOf(const GameObject& object);
RectTransform* rectTransformOf(const GameObject& object);

// The canvas nearest above (or on) the object that has no canvas above it; nullptr if none.
Canvas* rootCanvasOf(const GameObject& object);

glm::vec2 screenSizeOf(const GameObject& object);
UiFrame rootCanvasFrame(const Canvas& canvas, glm::vec2 screen);

// Where the anchors put a rect inside a parent of the given size and pivot (relative to the
// parent's pivot), and the rect's size.
glm::vec2 anchorReference(glm::vec2 parentSize, glm::vec2 parentPivot, const RectTransform& rect);
glm::vec2 sizeIn(glm::vec2 parentSize, const RectTransform& rect);

// A child's frame from its parent's; rect is the child's RectTransform (nullptr: it fills its
// parent and sits at its Transform's local position).
UiFrame childFrame(const UiFrame& parent, const GameObject& child, const RectTransform* rect);

// The frame of any object under a canvas, computed now by walking up to the canvas.
UiFrame frameOf(const GameObject& object);

}  // namespace engine::ui
