/*
 * Three calls, exposed under their reflected names, set the active flag of one referenced object;
 * while the target is empty they do nothing.
 */
#include "game/core/active_switch.h"
#include "engine/object/reflector.h"

void ActiveSwitch::Show() {
    if (target) target->SetActive(true);
}

void ActiveSwitch::Hide() {
    if (target) target->SetActive(false);
}

// Flips the target's own flag, as activeSelf reports it.
void ActiveSwitch::Toggle() {
    if (target) target->SetActive(!target->activeSelf());
}

void ActiveSwitch::reflect(engine::Reflector<ActiveSwitch>& r) {
    r.field("target", &ActiveSwitch::target)
        .method("Show", &ActiveSwitch::Show)
        .method("Hide", &ActiveSwitch::Hide)
        .method("Toggle", &ActiveSwitch::Toggle);
}
