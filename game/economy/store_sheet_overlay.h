#pragma once
// Stands in for the platform's store on screen: the store sheet (product, price, buy, cancel)
// while the purchase service asks, a "connecting" box while a purchase waits for the store's
// answer, and a short notice strip for what the shop and the store refuse ("not sold", "every
// ball of this range is owned"). Driven each frame from the store and the purchaser.
#include <string>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace engine {
class World;
}

class StoreSheetOverlay : public engine::Component {
    TT_COMPONENT(StoreSheetOverlay)
public:
    // Over the screens and the ad overlay's views, under a full-screen ad.
    static constexpr int kSortingOrder = 950;
    static constexpr float kNoticeSeconds = 2.5f;

    static engine::Ref<StoreSheetOverlay> instance;

    engine::Ref<engine::GameObject> sheetPanel;
    engine::Ref<engine::ui::Text> productText;
    engine::Ref<engine::ui::Text> priceText;
    engine::Ref<engine::ui::Button> buyButton;
    engine::Ref<engine::ui::Button> cancelButton;
    engine::Ref<engine::GameObject> loadingPanel;
    engine::Ref<engine::GameObject> noticePanel;
    engine::Ref<engine::ui::Text> noticeText;
    float noticeLeft = 0.0f;

    // A root canvas kept for the whole run; one per run.
    static StoreSheetOverlay& Build(engine::World& world);

    // Shows text in the notice strip for a moment; without an overlay it is only logged.
    static void Notice(const std::string& text);

    void BuyPressed();
    void CancelPressed();

    void Update() override;
    void OnDestroy() override;
    static void ResetStatics() { instance.reset(); }
    static void reflect(engine::Reflector<StoreSheetOverlay>& r);

private:
    void show(const std::string& text);
    void showSheet();
    void showNotice();
};
