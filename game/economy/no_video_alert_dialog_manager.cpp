/*
 * Closes an alert dialog from its OK button, and replaces the built-in label with a shared static
 * text if one was set before the dialog was enabled.
 */
#include "game/economy/no_video_alert_dialog_manager.h"

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/ui/button.h"
#include "game/core/run_state.h"

std::string NoVideoAlertDialogManager::descriptionText;

namespace {
[[maybe_unused]] const bool kNoVideoAlertDialogManagerRunStateListed =
    game::ListRunStateReset([] { NoVideoAlertDialogManager::descriptionText.clear(); });
}  // namespace

void NoVideoAlertDialogManager::Awake() {
    auto* button = GetComponent<engine::ui::Button>();
    if (!button) return;
    // The listener keeps a Ref and tests it, so a click that arrives after this component is gone
    // does nothing.
    engine::Ref<NoVideoAlertDialogManager> self(this);
    button->onClick.AddListener([self] {
        if (self) self->okButtonClicked();
    });
}

void NoVideoAlertDialogManager::OnEnable() {
    if (description && !descriptionText.empty()) description->text = descriptionText;
}

void NoVideoAlertDialogManager::okButtonClicked() {
    // Climbs to the object with no parent; destroying only the button's object would leave the
    // rest of the dialog on screen.
    engine::GameObject* top = gameObject();
    while (top->parent()) top = top->parent();
    engine::Destroy(top);
}

void NoVideoAlertDialogManager::reflect(engine::Reflector<NoVideoAlertDialogManager>& r) {
    r.field("description", &NoVideoAlertDialogManager::description)
        .method("okButtonClicked", &NoVideoAlertDialogManager::okButtonClicked);
}
