/*
 * Runs the rating dialog from opening to closing. Start wires the buttons, stops game time and
 * locks the rate button; StarPressed stores the choice in index, repaints the row and unlocks the
 * button. rateInStoreClicked requests a review for a high enough choice, and both it and the exit
 * button end in laterBtnClicked, which restarts time and destroys the dialog.
 */
#include "game/ads/native_android_rate_dialog_listener.h"

#include <charconv>

#include "engine/log/log.h"
#include "engine/object/reflector.h"
#include "engine/runtime/engine.h"
#include "game/ads/ad_constants.h"
#include "game/ads/ad_controller.h"
#include "game/ads/inapp_review_manager.h"

namespace {

// The star's object name as an index; -1 when it is not a number.
int starIndexOf(const std::string& name) {
    int value = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
    // The whole name must be digits: "3" gives 3, while "3a", an empty name or a number too large
    // for int gives -1. A name such as "-2" parses, and StarPressed turns it away as negative.
    if (error != std::errc() || end != name.data() + name.size()) return -1;
    return value;
}

// The first object of that name at any depth under root.
engine::GameObject* findDescendant(const engine::GameObject& root, const std::string& name) {
    // Depth first: a child is compared before its own children, and its whole subtree is searched
    // before the next sibling. The root itself is not compared.
    for (const auto& child : root.children()) {
        if (child->name() == name) return child.get();
        if (engine::GameObject* deeper = findDescendant(*child, name)) return deeper;
    }
    return nullptr;
}

}  // namespace

// Children without an Image are left out. StarPressed compares positions in this list with the
// number in a star's name, so the two must agree.
std::vector<engine::ui::Image*> NativeAndroidRateDialogListener::stars() const {
    std::vector<engine::ui::Image*> out;
    engine::GameObject* row = findDescendant(*gameObject(), kStarsChild);
    if (!row) return out;
    for (std::size_t i = 0; i < row->childCount(); ++i) {
        if (auto* image = row->child(i)->GetComponent<engine::ui::Image>()) out.push_back(image);
    }
    return out;
}

// Wired in code on every copy of the dialog once its whole tree is there, so each copy's
// buttons reach that copy.
void NativeAndroidRateDialogListener::wireButtons() {
    // The listeners hold this reference and test it, so a click that arrives after the dialog is
    // gone does nothing.
    engine::Ref<NativeAndroidRateDialogListener> self(this);
    for (engine::ui::Image* star : stars()) {
        auto* button = star->GetComponent<engine::ui::Button>();
        if (!button) continue;
        const std::string name = star->gameObject()->name();
        button->onClick.AddListener([self, name] {
            if (self) self->StarPressed(name);
        });
    }
    if (rateButton) rateButton->onClick.AddListener([self] {
        if (self) self->rateInStoreClicked();
    });
    if (exitButton) exitButton->onClick.AddListener([self] {
        if (self) self->laterBtnClicked();
    });
}

void NativeAndroidRateDialogListener::Start() {
    wireButtons();
    engine().clock().setTimeScale(0.0f);
    // Locked until a star is pressed, so the initial index cannot be submitted as a choice.
    if (rateButton) rateButton->interactable = false;
    if (title) title->text = std::string("Enjoying ") + kProductName;
}

void NativeAndroidRateDialogListener::StarPressed(std::string starName) {
    const int chosen = starIndexOf(starName);
    if (chosen < 0) {
        engine::Log::warning("Rating dialog: a star named '" + starName + "' has no index");
        return;
    }
    index = chosen;
    const std::vector<engine::ui::Image*> row = stars();
    for (std::size_t i = 0; i < row.size(); ++i) {
        // Paints up to and including the chosen star: index 3 lights positions 0 to 3, four stars,
        // and leaves position 4 passive.
        row[i]->sprite = static_cast<int>(i) <= index ? activeStar : passiveStar;
    }
    if (rateButton) rateButton->interactable = true;
    if (index >= kStoreRatingIndex && finalPanel) finalPanel->SetActive(true);
}

// A choice below kStoreRatingIndex just closes the dialog. The review wait is started on the
// review manager, not on this dialog, which is destroyed right after.
void NativeAndroidRateDialogListener::rateInStoreClicked() {
    if (index >= kStoreRatingIndex) {
        AdConstants::IsAdWasShowing = true;
        if (AdController* controller = AdController::instance.get(); controller && controller->iapInstance) {
            controller->iapInstance->requireRate();
        }
        AdConstants::userHasRatedApp();
    }
    laterBtnClicked();
}

void NativeAndroidRateDialogListener::laterBtnClicked() {
    engine().clock().setTimeScale(1.0f);
    engine::Destroy(gameObject());
}

void NativeAndroidRateDialogListener::reflect(engine::Reflector<NativeAndroidRateDialogListener>& r) {
    r.field("title", &NativeAndroidRateDialogListener::title)
        .field("finalPanel", &NativeAndroidRateDialogListener::finalPanel)
        .field("rateButton", &NativeAndroidRateDialogListener::rateButton)
        .field("exitButton", &NativeAndroidRateDialogListener::exitButton)
        .field("index", &NativeAndroidRateDialogListener::index)
        .method("StarPressed", &NativeAndroidRateDialogListener::StarPressed)
        .method("rateInStoreClicked", &NativeAndroidRateDialogListener::rateInStoreClicked)
        .method("laterBtnClicked", &NativeAndroidRateDialogListener::laterBtnClicked);
}
