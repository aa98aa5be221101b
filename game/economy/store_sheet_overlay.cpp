/*
 * Builds the store's widgets once and then redraws them each frame by polling. Update takes a
 * waiting message from the purchaser, shows the sheet or the loading box according to the store's
 * state, and counts the notice down. The buttons only pass an answer to the store; the panels
 * follow at the next Update. Notices from other code enter through the static Notice and share one
 * strip and one timer with the purchaser's messages.
 */
#include "game/economy/store_sheet_overlay.h"

#include "engine/log/log.h"
#include "engine/object/reflector.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui_builder.h"
#include "game/economy/purchaser.h"
#include "game/economy/store_module.h"

namespace {

namespace ui = engine::ui;

constexpr glm::vec4 kSheet{0.97f, 0.97f, 0.98f, 1.0f};
constexpr glm::vec4 kInk{0.12f, 0.12f, 0.16f, 1.0f};
constexpr glm::vec4 kNotice{0.10f, 0.10f, 0.14f, 0.92f};

// Called every frame while a sheet is open, so the label is written only when its words differ.
void setText(engine::Ref<ui::Text>& label, const std::string& text) {
    if (label && label->text != text) label->text = text;
}

}  // namespace

engine::Ref<StoreSheetOverlay> StoreSheetOverlay::instance;

// A second call returns the living overlay and builds nothing, whatever world it is given.
StoreSheetOverlay& StoreSheetOverlay::Build(engine::World& world) {
    if (StoreSheetOverlay* existing = instance.get()) return *existing;
    ui::Canvas& canvas = ui::CreateCanvas(world, "StoreSheetOverlay", kSortingOrder);
    engine::GameObject& root = *canvas.gameObject();
    engine::DontDestroyOnLoad(&root);
    StoreSheetOverlay& overlay = *root.AddComponent<StoreSheetOverlay>();
    instance = &overlay;

    engine::GameObject& dim = ui::CreatePanel(root, "StoreSheet", ui::palette::kDim);
    overlay.sheetPanel = &dim;
    ui::Image& sheet = ui::CreateImage(dim, "Sheet", kSheet, ui::Placement::At({0.5f, 0.0f}, {0, 380}, {1080, 760}), 48.0f);
    engine::GameObject& s = *sheet.gameObject();
    ui::CreateText(s, "Store", "Test Store", 44.0f, ui::Placement::At({0.5f, 1.0f}, {0, -70}, {960, 70}), ui::palette::kGrey);
    overlay.productText = &ui::CreateText(s, "Product", "", 72.0f, ui::Placement::At({0.5f, 1.0f}, {0, -190}, {960, 110}), kInk);
    overlay.productText->bold = true;
    overlay.priceText = &ui::CreateText(s, "Price", "", 64.0f, ui::Placement::At({0.5f, 1.0f}, {0, -310}, {960, 100}), kInk);
    overlay.buyButton = &ui::CreateButton(s, "Buy", "BUY", ui::Placement::At({0.5f, 0.0f}, {0, 330}, {860, 150}),
                                          ui::palette::kGreen, 60.0f);
    // Bound by name: the string must match the method name registered in reflect(), and the same
    // holds for CancelPressed below.
    overlay.buyButton->BindMethod(&overlay, "BuyPressed");
    overlay.cancelButton = &ui::CreateButton(s, "Cancel", "Cancel", ui::Placement::At({0.5f, 0.0f}, {0, 140}, {860, 130}),
                                             ui::palette::kGrey, 52.0f);
    overlay.cancelButton->BindMethod(&overlay, "CancelPressed");

    engine::GameObject& loading = ui::CreatePanel(root, "StoreLoading", ui::palette::kDim);
    overlay.loadingPanel = &loading;
    ui::Image& box = ui::CreateImage(loading, "Box", ui::palette::kPanel, ui::Placement::Centre({0, 0}, {760, 300}), 40.0f);
    ui::CreateText(*box.gameObject(), "Text", "Connecting to the store...", 54.0f, ui::Placement::Fill());

    ui::Image& notice = ui::CreateImage(root, "Notice", kNotice, ui::Placement::At({0.5f, 0.5f}, {0, -560}, {980, 180}), 36.0f);
    // The strip lies over the screens, so it must not catch taps meant for what is beneath it.
    notice.raycastTarget = false;
    overlay.noticePanel = notice.gameObject();
    overlay.noticeText = &ui::CreateText(*notice.gameObject(), "Text", "", 48.0f, ui::Placement::Fill({30, 10}, {30, 10}));

    // Puts the panels into their right state at once; otherwise the freshly made sheet, loading
    // box and notice could be seen until the first regular Update.
    overlay.Update();
    return overlay;
}

void StoreSheetOverlay::Notice(const std::string& text) {
    engine::Log::info("notice: " + text);
    if (StoreSheetOverlay* overlay = instance.get()) overlay->show(text);
}

// There is no queue: a new text replaces the one on screen and starts the full 2.5 seconds again.
void StoreSheetOverlay::show(const std::string& text) {
    setText(noticeText, text);
    noticeLeft = kNoticeSeconds;
    showNotice();
}

void StoreSheetOverlay::BuyPressed() { StoreModule::Sdk(engine()).answerSheet(true); }
void StoreSheetOverlay::CancelPressed() { StoreModule::Sdk(engine()).answerSheet(false); }

void StoreSheetOverlay::Update() {
    if (Purchaser* purchaser = Purchaser::Instance.get(); purchaser && !purchaser->lastMessage.empty()) {
        show(purchaser->lastMessage);
        // Cleared once shown; otherwise the same message would restart the timer every frame and
        // the strip would never go away.
        purchaser->lastMessage.clear();
    }
    showSheet();
    // Unscaled time lets the notice run out while the game's time scale is zero. The value may end
    // slightly below zero, which showNotice treats like zero.
    if (noticeLeft > 0.0f) noticeLeft -= engine().clock().unscaledDeltaTime();
    // Repeated after the countdown, so the strip is hidden in the same Update in which its time
    // runs out.
    showNotice();
}

// The sheet and the loading box are never switched on together: an open sheet rules the box out
// even while a purchase is in progress.
void StoreSheetOverlay::showSheet() {
    const auto sheet = StoreModule::Sdk(engine()).sheet();
    if (sheetPanel) sheetPanel->SetActive(sheet.has_value());
    // With no sheet the labels keep their last words, which the hidden panel covers.
    if (sheet) {
        setText(productText, sheet->title);
        setText(priceText, sheet->priceString);
    }
    const Purchaser* purchaser = Purchaser::Instance.get();
    if (loadingPanel) loadingPanel->SetActive(!sheet && purchaser && purchaser->purchaseInProgress);
}

void StoreSheetOverlay::showNotice() {
    if (noticePanel) noticePanel->SetActive(noticeLeft > 0.0f);
}

void StoreSheetOverlay::OnDestroy() {
    // Only the registered overlay clears the reference, so destroying another one leaves the
    // current one reachable.
    if (instance.get() == this) instance.reset();
}

void StoreSheetOverlay::reflect(engine::Reflector<StoreSheetOverlay>& r) {
    r.field("sheetPanel", &StoreSheetOverlay::sheetPanel)
        .field("productText", &StoreSheetOverlay::productText)
        .field("priceText", &StoreSheetOverlay::priceText)
        .field("buyButton", &StoreSheetOverlay::buyButton)
        .field("cancelButton", &StoreSheetOverlay::cancelButton)
        .field("loadingPanel", &StoreSheetOverlay::loadingPanel)
        .field("noticePanel", &StoreSheetOverlay::noticePanel)
        .field("noticeText", &StoreSheetOverlay::noticeText)
        .field("noticeLeft", &StoreSheetOverlay::noticeLeft)
        .method("BuyPressed", &StoreSheetOverlay::BuyPressed)
        .method("CancelPressed", &StoreSheetOverlay::CancelPressed);
}
