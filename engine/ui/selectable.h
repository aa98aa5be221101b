#pragma once
// The base of the widgets that take presses: the interactable switch, the colour tints of the
// normal, pressed and disabled looks, and the pointer calls the UI module makes.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/object/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

struct ColorBlock {
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

// Where the pointer is, in screen pixels.
struct PointerData {
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f};  // since the previous report
};

class Selectable : public UiBehaviour {
public:
    bool interactable = true;
    ColorBlock colors;
    // The graphic that shows the tints; empty: the first Graphic on this object.
    Ref<Graphic> targetGraphic;

    WidgetKind widgetKind() const override { return WidgetKind::Selectable; }
    // Interactable, enabled and on an active object.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    // Pointer calls from the UI module.
    virtual void OnPointerDown(const PointerData& p);
    virtual void OnDrag(const PointerData&) {}
    // inside: the release happened over this widget.
    virtual void OnPointerUp(const PointerData& p, bool inside);
    // The press was taken over (by a scroll view's drag) or the widget went away.
    virtual void OnPointerCancel();
    // Sliders and scroll bars follow the pointer while held; buttons do not.
    virtual bool wantsDrag() const { return false; }

    // Sets the target graphic's tint for the current state.
    void RefreshTint();
    Graphic* resolvedTargetGraphic() const;

    void OnDisable() override;

protected:
    bool pressed_ = false;
};

}  // namespace engine::ui
