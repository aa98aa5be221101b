/*
 * Counts rewarded videos per episode card in the preferences and unlocks a card when its count
 * reaches its need. WatchRewardedAd remembers the card in _index and asks for the video;
 * GaveRewardToUser later books the reward to that same card. The number of cards is the size of
 * rewardsIndex, and each count lives under whicPrefString followed by the card's index.
 */
#include "game/progress/rewarded_ad_counter.h"

#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/core/my_constants.h"
#include "game/economy/shop_common.h"
#include "game/progress/episode_info.h"
#include "game/progress/episode_selection.h"
#include "game/core/stored_values.h"

// Only missing counters are set to 0, so counts from earlier sessions survive.
void RewardedAdCounter::Start() {
    auto& prefs = engine().prefs();
    for (int i = 0; i < static_cast<int>(rewardsIndex.size()); ++i)
        if (!prefs.HasKey(key(i))) prefs.SetInt(key(i), 0);
    ShowValues();
}

// Stops at the shorter of the two lists, so a card without a label or a need is skipped.
void RewardedAdCounter::ShowValues() {
    for (std::size_t i = 0; i < counterTxt.size() && i < rewardsIndex.size(); ++i)
        shop::SetText(counterTxt[i], std::to_string(engine().prefs().GetInt(key(static_cast<int>(i)))) + "/" +
                                         std::to_string(rewardsIndex[i]));
}

void RewardedAdCounter::WatchRewardedAd(int index) {
    if (index < 0 || index >= static_cast<int>(rewardsIndex.size())) {
        engine::Log::warning("RewardedAdCounter: no card " + std::to_string(index));
        return;
    }
    _index = index;
    shop::AskRewardedAd(whichAd);
}

void RewardedAdCounter::GaveRewardToUser() {
    if (_index < 0 || _index >= static_cast<int>(rewardsIndex.size())) return;
    const int watched = game::AddToStoredCounter(engine().prefs(), key(_index), 1);
    // Equality makes the unlock happen once: with a need of 5, the fifth video unlocks the card
    // and a sixth only raises the count.
    if (watched == rewardsIndex[static_cast<std::size_t>(_index)]) {
        // Stored before the card refreshes itself, and stored even when no carousel or card is
        // found.
        engine().prefs().SetInt(MyConstants::episodePref + std::to_string(_index), 1);
        if (EpisodeSelection* carousel = EpisodeSelection::OnPanel())
            if (static_cast<std::size_t>(_index) < carousel->Episode.size())
                if (const engine::GameObject* card = carousel->Episode[static_cast<std::size_t>(_index)].get())
                    if (auto* info = card->GetComponent<EpisodeInfo>()) {
                        info->CheckLocking();
                        info->StarsCountFunction();
                    }
    }
    ShowValues();
}

void RewardedAdCounter::reflect(engine::Reflector<RewardedAdCounter>& r) {
    r.field("rewardsIndex", &RewardedAdCounter::rewardsIndex)
        .field("counterTxt", &RewardedAdCounter::counterTxt)
        .field("rewardsAmount", &RewardedAdCounter::rewardsAmount)
        .field("whichAd", &RewardedAdCounter::whichAd)
        .field("whicPrefString", &RewardedAdCounter::whicPrefString)
        .field("_index", &RewardedAdCounter::_index)
        .method("ShowValues", &RewardedAdCounter::ShowValues)
        .method("WatchRewardedAd", &RewardedAdCounter::WatchRewardedAd)
        .method("GaveRewardToUser", &RewardedAdCounter::GaveRewardToUser);
}
