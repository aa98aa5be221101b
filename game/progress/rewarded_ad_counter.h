#pragma once
// On the panel "episode_selection": unlocks an episode card after a set number of rewarded
// videos per card and shows each card's count and need ("2/5").
#include <string>
#include <vector>

#include "engine/object/component.h"
#include "engine/ui/text.h"

class RewardedAdCounter : public engine::Component {
    TT_COMPONENT(RewardedAdCounter)
public:
    std::vector<int> rewardsIndex;
    std::vector<engine::Ref<engine::ui::Text>> counterTxt;
    std::vector<int> rewardsAmount;
    // The dispatcher routes only "ModeUnlock" here, so that is what the panel's copy carries.
    std::string whichAd = "FreeStoreCoins";
    std::string whicPrefString = "EpisodeAdCounter";
    int _index = 0;

    void ShowValues();
    void WatchRewardedAd(int index);
    void GaveRewardToUser();

    void Start() override;
    static void reflect(engine::Reflector<RewardedAdCounter>& r);

private:
    std::string key(int i) const { return whicPrefString + std::to_string(i); }
};
