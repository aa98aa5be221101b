#pragma once
// One tile of the ball shop: its ball's lock, price, ad count or in-app price, the select and
// selected buttons and the selection border. The unlock values come from the ball catalogue
// when the tile is set up for its index.
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

class ItemDetail : public engine::Component {
    TT_COMPONENT(ItemDetail)
public:
    enum InfoManager { unlocked = 0, byPrice = 1, byWatchAd = 2, byInapp = 3 };
    // The product that should sell one ball is not among the store's products: the tile asks
    // for it anyway and the store refuses it.
    static constexpr const char* kInappProduct = "c";
    static constexpr const char* kAdCounterPrefix = "BallAdCounter";
    static constexpr const char* kUnlockBallReward = "UnlockBall";

    InfoManager unlockType = byPrice;
    int priceToUnlock = 0;
    int totalAdToWatch = 0;
    float inappPrice = 0.0f;
    int ballIndex = 0;

    engine::Ref<engine::ui::Button> buyPriceButton;
    engine::Ref<engine::ui::Text> priceText;
    engine::Ref<engine::ui::Button> watchAdButton;
    engine::Ref<engine::ui::Text> watchAdCounterText;
    engine::Ref<engine::ui::Button> inAppsButton;
    engine::Ref<engine::ui::Text> inAppsPriceText;
    engine::Ref<engine::ui::Button> selectItemButton;
    engine::Ref<engine::ui::Button> selectedItemButton;
    engine::Ref<engine::GameObject> lockImage;
    engine::Ref<engine::GameObject> borderImage;
    engine::Ref<engine::ui::Image> itemImage;        // the panel's large preview
    engine::Ref<engine::ui::Image> buttonItemImage;  // the tile's own picture
    engine::Sprite itemSprite;
    int clickCount = 0;

    // Takes the unlock way, price, ad count and picture of catalogue ball `index`.
    void SetUp(int index);

    void CheckUnlocking();
    void UpdateText();
    void ShowCurrentBall();
    void SelectButtonPressed();
    void BuyItem();
    void WatchAd();
    void GaveReward();
    void UnlockedForUser();
    void Purchasing();
    void ClickCountSetter() { clickCount = 0; }

    // Wires the tile's own button and its select button once their references are set.
    void Start() override;
    void OnEnable() override;

    static void reflect(engine::Reflector<ItemDetail>& r);

private:
    int currentBall() const;
    bool owned() const;
    void showBuyButtons(bool buy, bool ad, bool inapp);
    // A copied tile adds its own listeners.
    struct FreshFlag {
        bool on = false;
        FreshFlag() = default;
        FreshFlag(const FreshFlag&) {}
        FreshFlag& operator=(const FreshFlag&) { return *this; }
    };
    FreshFlag listenersAdded_;
};
