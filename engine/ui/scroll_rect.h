#pragma once
// A scroll view: the content rect moves inside the viewport (this object unless set) when dragged,
// clamped so it never leaves a gap. Normalized positions: vertical 1 = top of the content
// showing, 0 = bottom; horizontal 0 = left, 1 = right. Setting one moves the content's anchored
// position; moving the content is read back the same way. The content must be a child of the
// viewport. With clipContent the viewport hides what lies outside it.
#include <glm/vec2.hpp>

#include "engine/object/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class ScrollRect : public UiBehaviour {
    TT_COMPONENT(ScrollRect)
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    bool clipContent = true;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    float scrollSensitivity = 1.0f;
    UiEvent<glm::vec2> onValueChanged;

    WidgetKind widgetKind() const override { return WidgetKind::ScrollRect; }

    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float v);
    glm::vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void setNormalizedPosition(glm::vec2 p);

    // Drag calls from the UI module (screen pixels).
    void OnBeginDrag(const PointerData& p);
    void OnDrag(const PointerData& p);
    void OnEndDrag(const PointerData& p);
    bool isDragging() const { return dragging_; }

    // Clamps the content and brings the scroll bars in step (the layout calls it).
    void UpdateBounds();

    void OnEnable() override;
    void OnDisable() override;
    static void reflect(Reflector<ScrollRect>& r);

private:
    const RectTransform* viewRect() const;
    // Content bounds and view bounds on one axis, in the viewport's units.
    bool axisBounds(int axis, float& contentMin, float& contentSize, float& viewMin, float& viewSize) const;
    float normalizedOn(int axis) const;
    void setNormalizedOn(int axis, float v);
    void clampContent();
    void onScrollbar(int axis, float v);
    void pushToScrollbars();

    bool dragging_ = false;
    bool pushing_ = false;
    ListenerHandle horizontalListener_ = 0, verticalListener_ = 0;
    Ref<Scrollbar> listenedHorizontal_, listenedVertical_;
    glm::vec2 lastNormalized_{-1.0f};
};

}  // namespace engine::ui
