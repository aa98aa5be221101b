#pragma once
// The world-rank screen (panel "leaderboard_popup"): the player's world position and rating
// among four neighbouring names; after a won level the player may climb by a drawn amount, or
// by double for a rewarded video. Each climb counts the position down, then the rating up.
#include <string>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/ui/text.h"

class WorldRankScreen : public engine::Component {
    TT_COMPONENT(WorldRankScreen)
public:
    static constexpr const char* kNumberKey = "Number";
    static constexpr const char* kRankKey = "Rank";
    static constexpr const char* kDoubleRankReward = "DoubleRank";
    static constexpr int kFirstNumber = 10099;
    static constexpr float kClimbDelay = 1.0f;
    static constexpr float kNumberStep = 0.05f;
    static constexpr float kRankStep = 0.01f;
    static constexpr float kWaitingDelay = 0.5f;
    static constexpr float kAdDelay = 0.1f;

    std::vector<std::string> names;
    std::vector<engine::Ref<engine::ui::Text>> nameList, rankList, numberList;
    int upgradeRank = 0, upgradeNumber = 0;
    int minUpgradeRank = 4, maxUpgradeRank = 12, minUpgradeNumber = 20, maxUpgradeNumber = 60;
    engine::Ref<engine::ui::Text> upgradeRankText, upgradeRankTextDouble, plusNumberText;
    engine::Ref<engine::GameObject> upgradeRankButton, upgradeRankButtonWatchAd;
    std::vector<engine::Ref<engine::GameObject>> allRankBars;
    engine::Ref<engine::GameObject> baseOfRankBar, vfx;
    std::string str = " ";
    int count = 0;
    // The rating the running climb rises by (the shown "+N").
    int climbGain = 0;
    // A climb has started on this showing; a second offer press starts nothing.
    bool climbed = false;

    void OnEnable() override;
    void OnDisable() override;

    void SetRankValue();
    void SetNames();
    void UpgradeRank();
    void WatchAd();
    void GaveRewardToUser();
    void back();
    void ChangeNumber();
    void ChangeRank();
    void Waiting();
    // The rating a climb by that draw ends on, from rating r: r + (draw - 2), never below r.
    static int RatingAfterClimb(int rating, int draw);

    static void reflect(engine::Reflector<WorldRankScreen>& r);

private:
    bool wired() const { return !rankList.empty() && !numberList.empty(); }
    void refreshNumbers();
    void refreshRanks();
    enum class Phase { None, Numbers, Ranks };
    Phase phase_ = Phase::None;
};
