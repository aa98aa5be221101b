/*
 * Adds the component to the UI module when it is enabled and takes it out when disabled; with no
 * such module both do nothing. The reflected fields leave out margin and onRedraw.
 */
#include "engine/ui/immediate_text.h"

#include "engine/object/reflector.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui_module.h"

namespace engine::ui {

void ImmediateText::OnEnable() {
    if (auto* ui = engine().module<UiModule>()) ui->add(this);
}

void ImmediateText::OnDisable() {
    if (auto* ui = engine().module<UiModule>()) ui->remove(this);
}

void ImmediateText::reflect(Reflector<ImmediateText>& r) {
    r.field("text", &ImmediateText::text)
        .field("corner", &ImmediateText::corner)
        .field("fontSize", &ImmediateText::fontSize)
        .field("color", &ImmediateText::color);
}

}  // namespace engine::ui
