#pragma once
// The root of a UI tree, drawn over the 3D view. The layout is made at the reference resolution
// and scaled to the screen (blend of the width and height ratios by matchWidthOrHeight, in log
// space). Canvases draw in sortingOrder, ties in the order they were created; a canvas under
// another canvas is laid out and drawn as part of its parent.
#include <glm/vec2.hpp>

#include "engine/object/component.h"

namespace engine::ui {

class Canvas : public Component {
    TT_COMPONENT(Canvas)
public:
    static constexpr glm::vec2 kDefaultReferenceResolution{1080.0f, 1920.0f};

    glm::vec2 referenceResolution = kDefaultReferenceResolution;
    float matchWidthOrHeight = 0.5f;  // 0 width, 1 height
    bool scaleWithScreenSize = true;  // false: one canvas unit is one pixel
    int sortingOrder = 0;

    // Screen pixels per canvas unit for the engine's current screen size.
    float scaleFactor() const;
    // The canvas's size in canvas units.
    glm::vec2 size() const;
    bool isRootCanvas() const;
    long long creationOrder() const { return order_; }

    // Runs the layout now (rects, transforms, scroll bars) instead of waiting for the frame's end.
    static void ForceUpdateCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    static void reflect(Reflector<Canvas>& r);

private:
    long long order_ = 0;
};

}  // namespace engine::ui
