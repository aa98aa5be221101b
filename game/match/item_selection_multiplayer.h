/*
 * Declares the component behind a panel where the player picks a ball skin by index and can unlock
 * the ones past the first.
 */
#pragma once
// The match's ball-skin panel: skin 0 is free, skin 1 costs 200 coins, skin 2 a video.
#include <string>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/ui/text.h"

class ItemSelectionMultiplayer : public engine::Component {
    TT_COMPONENT(ItemSelectionMultiplayer)
public:
    static constexpr int kPaidSkin = 1;
    static constexpr int kVideoSkin = 2;
    static constexpr int kPrice = 200;
    // Bound to the video button as the argument its press hands to WatchAd.
    static constexpr const char* kVideoReward = "GetMultiplayerBall";

    // Indexed by skin number. The world builder leaves slot 0 null, as skin 0 has no buy button.
    std::vector<engine::Ref<engine::GameObject>> buyButton;
    engine::Ref<engine::GameObject> notEnoughCoins;
    engine::Ref<engine::ui::Text> totalCoinsText;

    void OnEnable() override;
    void ResetValues();
    void Buy();
    void WatchAd(const std::string& reward);
    void RewardToUser();
    void SelectMaterial(int index);

    static void reflect(engine::Reflector<ItemSelectionMultiplayer>& r);

private:
    bool owned(int skin) const;
    void own(int skin);
};
