#pragma once
// The OK button of the dialog that says no rewarded video can be shown now.
#include <string>

#include "engine/object/component.h"
#include "engine/ui/text.h"

class NoVideoAlertDialogManager : public engine::Component {
    TT_COMPONENT(NoVideoAlertDialogManager)
public:
    static std::string descriptionText;
    engine::Ref<engine::ui::Text> description;

    // Closes the whole dialog: the top of its hierarchy goes.
    void okButtonClicked();

    // Wires the button on this object (each copy of the dialog wires its own).
    void Awake() override;
    // A text set for the dialogs to come replaces the built-in one.
    void OnEnable() override;

    static void reflect(engine::Reflector<NoVideoAlertDialogManager>& r);
};
