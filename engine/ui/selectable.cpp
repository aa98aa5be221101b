/*
 * Turns the pressed flag and the interactable state into a tint on the target graphic: press,
 * release and cancel change the flag first, then recolour from it.
 */
#include "engine/ui/selectable.h"

#include "engine/object/game_object.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui_module.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
    return interactable && enabled() && gameObject() && gameObject()->activeInHierarchy();
}

Graphic* Selectable::resolvedTargetGraphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr;
}

void Selectable::RefreshTint() {
    Graphic* g = resolvedTargetGraphic();
    if (!g) return;
    // Tested before the pressed flag, so a widget made non-interactable while held shows
    // disabledColor.
    if (!IsInteractable()) {
        g->setTint(colors.disabledColor);
    } else {
        g->setTint(pressed_ ? colors.pressedColor : colors.normalColor);
    }
}

void Selectable::OnPointerDown(const PointerData&) {
    pressed_ = true;
    RefreshTint();
}

void Selectable::OnPointerUp(const PointerData&, bool) {
    pressed_ = false;
    RefreshTint();
}

void Selectable::OnPointerCancel() {
    pressed_ = false;
    RefreshTint();
}

void Selectable::OnDisable() {
    // A widget switched off while held drops its press here, so it does not look pressed when
    // enabled again.
    if (pressed_) {
        pressed_ = false;
        if (auto* ui = engine().module<UiModule>()) ui->forgetPress(this);
    }
    RefreshTint();
}

}  // namespace engine::ui
