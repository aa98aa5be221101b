/*
 * Turns a release over a pressed, interactable button into a click, and lets code trigger the same
 * listeners through Click.
 */
#include "engine/ui/button.h"
#include "engine/object/reflector.h"

namespace engine::ui {

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerUp(const PointerData& p, bool inside) {
    // Read before the base class handles the release, so the test below uses the state from before
    // it.
    const bool wasPressed = pressed_;
    Selectable::OnPointerUp(p, inside);
    if (wasPressed && inside && IsInteractable()) onClick.Invoke();
}

void Button::reflect(Reflector<Button>& r) {
    r.field("interactable", &Button::interactable)
        .field("targetGraphic", &Button::targetGraphic)
        .property<bool>("pressed", [](const Button& b) { return b.isPressed(); })
        .method("Click", &Button::Click);
}

}  // namespace engine::ui
