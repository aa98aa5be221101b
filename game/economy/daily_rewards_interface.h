#pragma once
// The daily calendar on its own canvas in the menu scene: shows the days, opens when a gift is
// waiting (and then makes the daily level playable again), grants a claimed gift (coins with
// the coin effect, or a ball put in use), counts down to the next one, and from the second gift
// on offers the next day at once for a rewarded video.
#include <string>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/daily_reward_ui.h"
#include "game/economy/daily_rewards.h"

class DailyRewardsInterface : public engine::Component {
    TT_COMPONENT(DailyRewardsInterface)
public:
    static constexpr const char* kNextDayReward = "NextDayReward";
    static constexpr const char* kLedgerFeature = "DailyRewards";
    static constexpr const char* kClaimText = "Claim Daily Reward!";
    static constexpr int kCoinIcons = 10;
    static constexpr float kCoinsLabelDelay = 2.0f;
    static constexpr float kRedrawDelay = 2.5f;

    static engine::Ref<DailyRewardsInterface> instance;

    engine::Ref<engine::GameObject> canvas, dailyRewardsGroup;
    std::vector<engine::Ref<DailyRewardUI>> dailyRewardsUI;
    engine::Ref<DailyRewards> dailyRewards;
    engine::Ref<engine::GameObject> panelReward;
    engine::Ref<engine::ui::Text> textReward;
    engine::Ref<engine::ui::Image> imageReward;
    engine::Ref<engine::GameObject> buttonClaim, buttonWatchAd, buttonClose;
    engine::Ref<engine::ui::Text> textTimeDue, totalCoins, rewardedTotalCoins;
    engine::Ref<engine::GameObject> startPosCoins, endPosCoins, unlockBallPanel;
    engine::Ref<engine::ui::Image> unlockNewBallIcon;
    bool readyToClaim = false;
    bool isWatchedAd = false;
    int _day = 0;
    // The grid: columns, card size and gap (canvas units).
    int columns = 4;
    glm::vec2 cardSize{210.0f, 250.0f};
    float cardGap = 24.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void InitializeDailyRewardsUI();
    void UpdateUI();
    void ClaimPrizeCustom();
    void WatchAd(const std::string& reward);
    void GaveReward();
    void UseIt();
    void Update_Coins();
    void CloseRewardPanel();
    void CloseWindow();
    void CheckTimeDifference();
    // "hh:mm:ss" of a positive number of seconds (hours may pass 24).
    static std::string FormatTimeLeft(long long seconds);

    static void ResetStatics() { instance.reset(); }
    static void reflect(engine::Reflector<DailyRewardsInterface>& r);

private:
    void OnClaimPrize(int day);
    void OnInitialize(bool error);
    bool claimable() const { return dailyRewards && dailyRewards->availableReward > 0; }
};
