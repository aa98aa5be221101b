/*
 * Assembles the object that carries ads, analytics and reward handling, together with the two
 * dialogs it opens. BuildAdObject adds the components, chains service start to remote values and
 * then to the ads, and builds the dialogs as templates under an inactive holder.
 * PluginCallBacksManager keeps references to the templates and opens copies of them. A later call
 * returns the existing object as long as its AdController is alive.
 */
#include "game/scenes/ad_object_builder.h"

#include <string>

#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui_builder.h"
#include "game/ads/ad_controller.h"
#include "game/ads/ad_overlay.h"
#include "game/ads/ad_services_setup.h"
#include "game/ads/native_android_rate_dialog_listener.h"
#include "game/analytics/analytics_setup.h"
#include "game/rewards/plugin_call_backs_manager.h"
#include "game/analytics/device_settings_manager.h"
#include "game/analytics/tovel_analysis_manager.h"
#include "game/economy/no_video_alert_dialog_manager.h"

namespace {

namespace ui = engine::ui;

// Both dialog canvases share this order, so it does not rank one above the other.
constexpr int kDialogSortingOrder = 900;
constexpr const char* kAdObjectName = "AdObject";
constexpr glm::vec4 kStarOff{0.55f, 0.58f, 0.64f, 1.0f};
constexpr glm::vec4 kStarOn{1.0f, 0.84f, 0.20f, 1.0f};

// The second gradient colour is the first scaled by 0.8 in all four channels: the lit star's 1.0,
// 0.84, 0.20, 1.0 becomes 0.8, 0.672, 0.16, 0.8.
engine::Sprite starSprite(const char* name, glm::vec4 colour) {
    engine::Sprite s;
    s.name = name;
    s.texture.kind = engine::TextureKind::Gradient;
    s.texture.primary = colour;
    s.texture.secondary = colour * 0.8f;
    s.cornerRadius = 40.0f;
    return s;
}

// A dialog is its own canvas, so closing it takes the whole copy away.
engine::GameObject& dialogRoot(engine::World& world, engine::GameObject& holder, const std::string& name) {
    ui::Canvas& canvas = ui::CreateCanvas(world, name, kDialogSortingOrder, &holder);
    return *canvas.gameObject();
}

engine::GameObject& buildNoVideoDialog(engine::World& world, engine::GameObject& holder) {
    engine::GameObject& root = dialogRoot(world, holder, "NoVideoDialog");
    engine::GameObject& dim = ui::CreatePanel(root, "Dim", ui::palette::kDim);
    ui::Image& box = ui::CreateImage(dim, "Box", ui::palette::kPanel, ui::Placement::Centre({0, 0}, {860, 620}), 40.0f);
    ui::CreateText(*box.gameObject(), "Title", "No video", 80.0f, ui::Placement::At({0.5f, 1.0f}, {0, -110}, {760, 110}))
        .bold = true;
    ui::Text& description = ui::CreateText(*box.gameObject(), "Description",
                                           "No video is available right now.\nPlease try again later.", 52.0f,
                                           ui::Placement::Centre({0, 20}, {760, 220}));
    ui::Button& ok = ui::CreateButton(*box.gameObject(), "OkButton", "OK",
                                      ui::Placement::At({0.5f, 0.0f}, {0, 120}, {360, 140}));
    // The manager sits on the OK button's object, not on the root, so the description text
    // elsewhere in the box has to be handed to it.
    auto* manager = ok.gameObject()->AddComponent<NoVideoAlertDialogManager>();
    manager->description = &description;
    return root;
}

engine::GameObject& buildRateDialog(engine::World& world, engine::GameObject& holder) {
    engine::GameObject& root = dialogRoot(world, holder, "RateUsDialog");
    engine::GameObject& dim = ui::CreatePanel(root, "Dim", ui::palette::kDim);
    ui::Image& box = ui::CreateImage(dim, "Box", ui::palette::kPanel, ui::Placement::Centre({0, 0}, {940, 900}), 40.0f);
    engine::GameObject& content = *box.gameObject();
    ui::Text& title = ui::CreateText(content, "Title", "", 72.0f, ui::Placement::At({0.5f, 1.0f}, {0, -110}, {860, 110}));
    title.bold = true;
    ui::CreateText(content, "Question", "How many stars would you give us?", 48.0f,
                   ui::Placement::At({0.5f, 1.0f}, {0, -230}, {860, 90}));

    const engine::Sprite off = starSprite("star_off", kStarOff);
    // The name comes from the listener's own constant, so the two sides agree on it without a
    // repeated literal.
    engine::GameObject& stars = *content.world().CreateObject(NativeAndroidRateDialogListener::kStarsChild, &content);
    ui::Place(stars, ui::Placement::Centre({0, 40}, {860, 150}));
    // The objects are named 0 to 4 while their captions read 1 to 5. The anchors fall at 0.1, 0.3,
    // 0.5, 0.7 and 0.9 of the 860 wide row, so centres lie 172 apart and stars 150 wide leave gaps
    // of 22.
    for (int i = 0; i < 5; ++i) {
        ui::Button& star = ui::CreateButton(stars, std::to_string(i), std::to_string(i + 1),
                                            ui::Placement::At({0.1f + 0.2f * static_cast<float>(i), 0.5f}, {0, 0}, {150, 150}),
                                            ui::palette::kWhite, 56.0f);
        star.GetComponent<ui::Image>()->sprite = off;
    }

    engine::GameObject& store = ui::CreatePanel(content, "FinalPanel", ui::palette::kClear,
                                                ui::Placement::At({0.5f, 0.0f}, {0, 330}, {860, 90}));
    ui::CreateText(store, "Text", "Thank you! Rate us on the store", 46.0f, ui::Placement::Fill(), ui::palette::kYellow);
    // Hidden in the template, so a fresh copy opens without the thank-you line; the listener gets
    // it as finalPanel.
    store.SetActive(false);

    ui::Button& rate = ui::CreateButton(content, "RateButton", "Rate", ui::Placement::At({0.5f, 0.0f}, {-210, 130}, {360, 140}));
    ui::Button& later = ui::CreateButton(content, "LaterButton", "Later", ui::Placement::At({0.5f, 0.0f}, {210, 130}, {360, 140}),
                                         ui::palette::kGrey);

    // Added last because it is handed parts that must exist by then. The star row is not among
    // them; it carries the kStarsChild name instead.
    auto* listener = root.AddComponent<NativeAndroidRateDialogListener>();
    listener->passiveStar = off;
    listener->activeStar = starSprite("star_on", kStarOn);
    listener->title = &title;
    listener->finalPanel = &store;
    listener->rateButton = &rate;
    listener->exitButton = &later;
    return root;
}

}  // namespace

engine::GameObject* BuildAdObject(engine::Engine& engine) {
    // Returning early keeps a second call from adding another PluginCallBacksManager, whose own
    // subscriptions would dispatch a reward twice.
    if (AdController* existing = AdController::instance.get()) return existing->gameObject();
    engine::World& world = engine.world();
    engine::GameObject* adObject = world.CreateObject(kAdObjectName);

    auto* analysis = adObject->AddComponent<TovelAnalysisManager>();
    adObject->AddComponent<DeviceSettingsManager>();
    auto* controller = adObject->AddComponent<AdController>();
    // The settings are in place before the hooks below can start the controller.
    controller->showBannerOnIntialization = true;
    controller->bannerPosition = sdk::AdViewPosition::BottomCenter;
    controller->NativeBannerPos = sdk::AdViewPosition::BottomCenter;

    // The scene's wiring: services up -> fetch remote values -> start the ads.
    engine::Ref<TovelAnalysisManager> analysisRef(analysis);
    // The lambdas hold Refs and test them, so an event that arrives after the component is gone
    // does nothing.
    engine::Ref<AdController> controllerRef(controller);
    analysis->OnFirebaseInitialized.add([analysisRef] {
        if (analysisRef) analysisRef->FetchFireBase();
    });
    analysis->OnRemoteConfigInitialized.add([controllerRef] {
        if (controllerRef) controllerRef->StartAdController();
    });

    engine::GameObject* templates = world.CreateObject("DialogTemplates", adObject);
    // The holder is switched off before the dialogs are built below it, which keeps the templates
    // off the screen; openDialog switches on the copies it makes.
    templates->SetActive(false);
    auto* callbacks = adObject->AddComponent<PluginCallBacksManager>();
    // The manager tests both fields before opening a dialog, so without these assignments its two
    // dialog events would pass with nothing shown.
    callbacks->noVideoDialog = &buildNoVideoDialog(world, *templates);
    callbacks->rateUsNative = &buildRateDialog(world, *templates);

    // These come after the hooks are connected, so an event raised while they are being added
    // already finds its listener.
    AddAdServiceComponents(*adObject);
    AddAnalyticsComponents(*adObject);
    AdOverlay::Build(world);
    return adObject;
}
