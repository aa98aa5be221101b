/*
 * Declares a panel component that refreshes its balance label whenever it is enabled and keeps the
 * delayed steps behind WatchAd and GaveReward private.
 */
#pragma once
// The free-coins panel: a rewarded video gives 100 coins, shown flying into the coin display.
#include <string>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/ui/text.h"

class GetFreeCoins : public engine::Component {
    TT_COMPONENT(GetFreeCoins)
public:
    static constexpr const char* kReward = "FreeCoinsHeader";
    static constexpr int kRewardCoins = 100;
    static constexpr int kIcons = 10;
    static constexpr float kAdDelay = 0.1f;
    // Counted from the start of the coin effect; the panel object also stays active for this long,
    // since wait both pays and hides it.
    static constexpr float kCreditDelay = 2.0f;

    engine::Ref<engine::ui::Text> totalCoins;
    engine::Ref<engine::GameObject> _popPosition;
    engine::Ref<engine::GameObject> _dispatchPosition;

    void OnEnable() override { refreshLabel(); }
    void WatchAd(const std::string& reward);
    void GaveReward();
    void AddInTotalCoins(int amount);

    static void reflect(engine::Reflector<GetFreeCoins>& r);

private:
    void wait1();
    void wait();
    void refreshLabel();
};
