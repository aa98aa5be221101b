#pragma once
// The scratch card (panel "scratcher_popup"): draws one card under the scratch layer, gives its
// prize when the layer is rubbed through (100 coins, or ball 17), free the first time, for a
// rewarded video afterwards. Closing after the level-complete offer plays the next level.
#include <string>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/ui/text.h"

class ScratchSystem;

class ScratchSystemHandler : public engine::Component {
    TT_COMPONENT(ScratchSystemHandler)
public:
    static constexpr int kCoinPrize = 100;
    static constexpr int kCoinIcons = 10;
    static constexpr int kBallPrize = 17;
    static constexpr float kCoinsLabelDelay = 2.0f;
    static constexpr float kAdDelay = 0.1f;
    static constexpr const char* kFreeScratcherReward = "FreeScratcher";
    static constexpr const char* kLedgerFeature = "ScratchCard";

    static engine::Ref<ScratchSystemHandler> instance;

    std::vector<engine::Ref<engine::GameObject>> scratchCard;
    engine::Ref<engine::GameObject> handImage, watchAdPanel, backButton, noThanksButton;
    engine::Ref<engine::ui::Text> totalCoins;
    engine::Ref<engine::GameObject> popPosition, dispatchPosition;
    engine::Ref<ScratchSystem> scratchLayer;
    bool isScratchAvailable = true;
    int rand = 0;
    // This showing's card paid already (a re-run of the finish pays nothing more).
    bool giftGiven = false;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void WatchAd(const std::string& reward);
    void GaveRewardToUser();
    void GaveGift();
    void HandImage();
    void UpdateCoins();
    void CloseButtonPressed();

    static void ResetStatics() { instance.reset(); }
    static void reflect(engine::Reflector<ScratchSystemHandler>& r);

private:
    bool wired() const { return !scratchCard.empty() && backButton; }
};
