/*
 * Asks for ad consent once and then moves the start-up scene on. Attach adds the component and
 * builds a hidden dialog; a deferred step then reads the stored flag and either passes the saved
 * consent to the ad SDK or shows the question. Both buttons end in answer(), which stores the
 * choice, hands it to the SDK and schedules LoadNextScene. That pending call also serves as the
 * mark that the question has been answered.
 */
#include "game/economy/privacy_dialoge_manager.h"

#include "engine/log/log.h"
#include "engine/object/reflector.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_builder.h"
#include "game/ads/ad_constants.h"
#include "game/ads/ad_sdk_module.h"
#include "game/core/load_scene_manager.h"

PrivacyDialogeManager::PrivacyState PrivacyDialogeManager::PrivacyAgreementState = PrivacyDialogeManager::none;

namespace {

namespace ui = engine::ui;

constexpr int kDialogSortingOrder = 800;
// Opaque, so the splash title and bar do not show through the words.
constexpr glm::vec4 kBox{0.16f, 0.20f, 0.40f, 1.0f};
constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.7f};

engine::GameObject& buildDialog(engine::GameObject& root, PrivacyDialogeManager& manager) {
    ui::Canvas& canvas = ui::CreateCanvas(root.world(), "PrivacyDialog", kDialogSortingOrder, &root);
    // The dim takes every press, so the splash under it cannot be touched.
    ui::Image& dimImage = ui::CreateImage(*canvas.gameObject(), "Dim", kDim, ui::Placement::Fill());
    dimImage.raycastTarget = true;
    engine::GameObject& dim = *dimImage.gameObject();
    ui::Image& box = ui::CreateImage(dim, "Box", kBox, ui::Placement::Centre({0, 0}, {940, 1120}), 40.0f);
    engine::GameObject& content = *box.gameObject();
    ui::CreateText(content, "Title", "Your privacy", 76.0f, ui::Placement::At({0.5f, 1.0f}, {0, -120}, {860, 110})).bold = true;
    ui::CreateText(content, "Body",
                   "We and our ad partners use data from this device to show ads that suit you and to improve "
                   "the game. You can play either way.",
                   46.0f, ui::Placement::Centre({0, 60}, {820, 420}));
    ui::Button& agree = ui::CreateButton(content, "AgreeButton", "AGREE", ui::Placement::At({0.5f, 0.0f}, {0, 150}, {600, 150}));
    // The handler is bound by its name, so this string has to match a method listed in reflect().
    agree.BindMethod(&manager, "AgreeButtonClicked");
    ui::Button& cross = ui::CreateButton(content, "CrossButton", "X", ui::Placement::At({1.0f, 1.0f}, {-80, -80}, {110, 110}),
                                         ui::palette::kRed, 56.0f);
    cross.BindMethod(&manager, "CrossButtonClicked");
    engine::GameObject& dialog = *canvas.gameObject();
    // Hidden until ShowDialoge runs. Left active, the dialog would cover the splash during the
    // delay, and also on later runs, where nothing is asked.
    dialog.SetActive(false);
    return dialog;
}

}  // namespace

PrivacyDialogeManager& PrivacyDialogeManager::Attach(engine::GameObject& splashRoot) {
    if (auto* loader = splashRoot.GetComponent<LoadSceneManager>()) loader->setEnabled(false);
    auto* manager = splashRoot.AddComponent<PrivacyDialogeManager>();
    manager->PrivacyDialoge = &buildDialog(splashRoot, *manager);
    return *manager;
}

void PrivacyDialogeManager::Awake() {
    // Awake runs when the component is added, before a builder can set the dialog: the decision
    // waits one frame.
    Invoke("decide", 0.0f, [this] {
        // Only a stored 1 counts as answered. In that case the saved consent goes to the SDK first
        // and the scene follows after a delay of 2.0; otherwise the dialog appears after 1.0 and
        // its answer starts the move to the next scene.
        if (engine().prefs().GetInt(kManagedKey) == 1) {
            AdSdkModule::Sdk(engine()).setHasUserConsent(AdConstants::hasUserGivenConsent());
            Invoke("LoadNextScene", kLaterRunDelay, [this] { LoadNextScene(); });
        } else {
            Invoke("ShowDialoge", kAskDelay, [this] { ShowDialoge(); });
        }
    });
}

void PrivacyDialogeManager::ShowDialoge() {
    if (PrivacyDialoge) PrivacyDialoge->SetActive(true);
    PrivacyAgreementState = displayed;
}

void PrivacyDialogeManager::AgreeButtonClicked() { answer(agreed, true); }
void PrivacyDialogeManager::CrossButtonClicked() { answer(disagree, false); }

void PrivacyDialogeManager::answer(PrivacyState state, bool consent) {
    // While the scene change is pending a second answer is ignored, so the first choice stands
    // even if a handler is called again by name.
    if (IsInvoking("LoadNextScene")) return;  // answered already
    PrivacyAgreementState = state;
    AdSdkModule::Sdk(engine()).setHasUserConsent(consent);
    auto& prefs = engine().prefs();
    // Both keys are set before the one Save, so a stored managed flag comes with the consent that
    // Awake reads on the next start.
    prefs.SetInt(AdConstants::kUserConsentKey, consent ? 1 : 0);
    prefs.SetInt(kManagedKey, 1);
    prefs.Save();
    if (PrivacyDialoge) PrivacyDialoge->SetActive(false);
    Invoke("LoadNextScene", kAnsweredDelay, [this] { LoadNextScene(); });
}

void PrivacyDialogeManager::LoadNextScene() {
    // The next scene is found by position: from index 0 this loads index 1. The start-up scene
    // therefore needs the wanted scene directly after it in the order.
    engine::SceneManager& scenes = engine().scenes();
    scenes.LoadScene(scenes.activeSceneIndex() + 1);
}

bool PrivacyDialogeManager::PrivacyPolicyAnalyticsSent() {
    // A static method has no component to ask for its engine, so the global one is used. A value
    // other than 1 reads as not sent.
    return engine::Engine::get().prefs().GetInt(kAnalyticsSentKey) == 1;
}

void PrivacyDialogeManager::PrivacyPolicyAnalyticsSent_PrefSetter() {
    engine::Engine::get().prefs().SetInt(kAnalyticsSentKey, 1);
}

const char* PrivacyDialogeManager::NameOf(PrivacyState state) {
    // There is no default case, so a compiler can warn when a new state is left out. The return
    // after the switch covers a number outside the enum, such as 7 cast to PrivacyState.
    switch (state) {
        case none: return "none";
        case clicked: return "clicked";
        case displayed: return "displayed";
        case agreed: return "agreed";
        case disagree: return "disagree";
    }
    return "none";
}

void PrivacyDialogeManager::SendAnalytics(PrivacyState state) {
    engine::Log::info(std::string("PrivacyDialog : ") + NameOf(state));
}

void PrivacyDialogeManager::RegisterStatics() {
    // The state is a static and belongs to no single component, so it is listed here by name and
    // not in reflect().
    engine::StaticRegistry::instance().add("PrivacyDialogeManager", [](engine::StaticReflector& r) {
        r.field("PrivacyAgreementState", &PrivacyAgreementState);
    });
}

void PrivacyDialogeManager::reflect(engine::Reflector<PrivacyDialogeManager>& r) {
    r.field("PrivacyDialoge", &PrivacyDialogeManager::PrivacyDialoge)
        .method("ShowDialoge", &PrivacyDialogeManager::ShowDialoge)
        .method("AgreeButtonClicked", &PrivacyDialogeManager::AgreeButtonClicked)
        .method("CrossButtonClicked", &PrivacyDialogeManager::CrossButtonClicked)
        .method("LoadNextScene", &PrivacyDialogeManager::LoadNextScene);
}
