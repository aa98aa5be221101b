/*
 * Runs one visit to the ranking panel, from drawing an offer to storing the climb the player
 * takes. Showing the panel seeds missing stored values, draws two amounts and fills the rows.
 * Accepting an offer starts two repeating timers in turn, first lowering the stored place and then
 * raising the stored rating, while phase_ and count record how far the running one has got. The
 * video path leaves through MyConstants::whichReward and comes back in GaveRewardToUser, which
 * starts the same climb with a larger gain. Closing the panel settles whatever the timers had not
 * yet stored.
 */
#include "game/progress/world_rank_screen.h"
#include "engine/object/reflector.h"
#include "game/core/shortcuts.h"

#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/log/log.h"
#include "engine/platform/random.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/ad_constants.h"
#include "game/ads/ad_controller.h"
#include "game/core/my_constants.h"
#include "game/core/scene_names.h"
#include "game/economy/daily_calendar.h"
#include "game/core/stored_values.h"

namespace {

using game::core::setActive;

void playAnimation(const engine::Ref<engine::GameObject>& object) {
    if (!object) return;
    if (auto* animation = object->GetComponent<engine::Animation>()) animation->Play();
}

// The stored rank and place as the screen counts with them: held where the sums it shows stay
// inside int, whatever the store holds.
constexpr int kWorldRankStoredMax = 1000000000;
// The bound leaves room for the doubling in SetRankValue: 2 x (1000000000 + 12) - 2 = 2000000022,
// below the 32-bit maximum of 2147483647. The clamp applies to the value read; the store is not
// rewritten here.
int storedWorldRankValue(const engine::Prefs& prefs, const char* key) {
    return std::clamp(prefs.GetInt(key), -kWorldRankStoredMax, kWorldRankStoredMax);
}

}  // namespace

// The first two points of a draw count for nothing: rating 100 with draw 7 gives 105, and with
// draw 1 it stays 100.
int WorldRankScreen::RatingAfterClimb(int rating, int draw) { return rating + std::max(0, draw - 2); }

void WorldRankScreen::OnEnable() {
    // The panel is built shown and hidden at once; only a shown, wired panel is a visit.
    if (!wired()) return;
    if (names.empty()) {
        try {
            // If this throws, names stays empty, SetNames leaves the name texts as they are, and
            // the next showing tries again.
            names = daily_calendar::DefaultNames();
        } catch (const std::exception& e) {
            engine::Log::error(std::string("world rank: ") + e.what());
        }
    }
    str = " ";
    climbed = false;
    engine::Prefs& prefs = engine().prefs();
    // Both keys are seeded before SetRankValue reads them, so a first visit starts from rating 0
    // and place #10099.
    if (!prefs.HasKey(kRankKey)) prefs.SetInt(kRankKey, 0);
    if (!prefs.HasKey(kNumberKey)) prefs.SetInt(kNumberKey, kFirstNumber);
    if (plusNumberText) plusNumberText->gameObject()->SetActive(false);
    setActive(vfx, false);
    SetRankValue();
    // This has to follow SetRankValue, which switches both buttons on whatever the level result
    // was.
    const bool offers = MyConstants::checkLevelComplete;
    setActive(upgradeRankButton, offers);
    setActive(upgradeRankButtonWatchAd, offers);
    if (AdController* ads = AdController::instance.get()) ads->HideBannerAd(AdController::BANNER);
}

void WorldRankScreen::OnDisable() {
    // A climb left half-way on closing ends at once on its value, never later behind the menu.
    engine::Prefs& prefs = engine().prefs();
    if (phase_ == Phase::Numbers) {
        // The first count steps are already in the store. With 30 places, count 12 and gain 5, the
        // place drops by 18 more and the whole 5 goes onto the rating.
        game::AddToStoredCounter(prefs, kNumberKey, -std::max(0, upgradeNumber - count));
        game::AddToStoredCounter(prefs, kRankKey, climbGain);
    } else if (phase_ == Phase::Ranks) {
        // The places are all stored by this phase, and count now measures rating points, so the
        // remainder of the gain is enough.
        game::AddToStoredCounter(prefs, kRankKey, std::max(0, climbGain - count));
    }
    if (phase_ != Phase::None) CancelInvoke();
    phase_ = Phase::None;
    count = 0;
}

void WorldRankScreen::SetRankValue() {
    engine::Random& random = engine().random();
    upgradeNumber = random.Range(minUpgradeNumber, maxUpgradeNumber);
    upgradeRank = random.Range(minUpgradeRank, maxUpgradeRank);
    const int rating = storedWorldRankValue(engine().prefs(), kRankKey);
    if (upgradeRankText) upgradeRankText->text = "CLIMB +" + std::to_string(RatingAfterClimb(rating, upgradeRank) - rating);
    if (upgradeRankTextDouble) {
        // With rating 100 and draw 7 the target is 212, so the label reads +112 against +5 for the
        // plain offer. GaveRewardToUser has to arrive at the same figure.
        const int doubled = 2 * (rating + upgradeRank) - 2;
        upgradeRankTextDouble->text = "AD: +" + std::to_string(std::max(0, doubled - rating));
    }
    setActive(upgradeRankButton, true);
    setActive(upgradeRankButtonWatchAd, true);
    refreshRanks();
    refreshNumbers();
    SetNames();
}

void WorldRankScreen::refreshRanks() {
    const int rating = storedWorldRankValue(engine().prefs(), kRankKey);
    for (std::size_t i = 0; i < rankList.size(); ++i)
        if (rankList[i]) rankList[i]->text = std::to_string(rating + static_cast<int>(i));
}

void WorldRankScreen::refreshNumbers() {
    const int number = storedWorldRankValue(engine().prefs(), kNumberKey);
    // Each row shows one place better than the row before it: place 3 reads #3, #2, #1 and then
    // dashes.
    for (std::size_t i = 0; i < numberList.size(); ++i) {
        if (!numberList[i]) continue;
        const int shown = number - static_cast<int>(i);
        // The world has no place 0 or below: the top is 1.
        numberList[i]->text = shown >= 1 ? std::string("#").append(std::to_string(shown)) : std::string("-");
    }
}

void WorldRankScreen::SetNames() {
    const int l = static_cast<int>(names.size());
    // An empty list must stop here, as the remainder below would divide by zero.
    if (l == 0) return;
    // One random start serves all rows, which lie ten names apart and wrap round: with 25 names
    // and start 3, the first three rows take entries 13, 23 and 8.
    const int a = engine().random().Range(0, l);
    for (std::size_t k = 0; k < nameList.size(); ++k)
        if (nameList[k]) nameList[k]->text = names[static_cast<std::size_t>((a + 10 * (static_cast<int>(k) + 1)) % l)];
}

void WorldRankScreen::UpgradeRank() {
    if (climbed) return;
    climbed = true;
    // Starting from 0 yields the gain alone, which ChangeRank and OnDisable then both count
    // against.
    climbGain = RatingAfterClimb(0, upgradeRank);
    setActive(upgradeRankButton, false);
    setActive(upgradeRankButtonWatchAd, false);
    count = 0;
    // The phase is set before the first tick, so closing the panel during the start delay still
    // stores the whole climb.
    phase_ = Phase::Numbers;
    InvokeRepeating("ChangeNumber", kClimbDelay, kNumberStep, [this] { ChangeNumber(); });
}

void WorldRankScreen::ChangeNumber() {
    // The switch happens on the tick after the last step. Without the reset, the old count would
    // already exceed a small gain and end the second part at once.
    if (count >= upgradeNumber) {
        count = 0;
        CancelInvoke("ChangeNumber");
        phase_ = Phase::Ranks;
        InvokeRepeating("ChangeRank", kClimbDelay, kRankStep, [this] { ChangeRank(); });
        playAnimation(baseOfRankBar);
        return;
    }
    engine::Prefs& prefs = engine().prefs();
    game::AddToStoredCounter(prefs, kNumberKey, -1);
    refreshNumbers();
    SetNames();
    // Raised once per stored step, which is what lets OnDisable work out the remainder.
    ++count;
}

void WorldRankScreen::ChangeRank() {
    // Ends when the gain is reached, also for a draw below 2 (which gains nothing).
    if (count >= climbGain) {
        count = 0;
        // The whole gain is stored by now, so closing before Waiting runs has nothing left to add.
        phase_ = Phase::None;
        CancelInvoke("ChangeRank");
        Invoke("Waiting", kWaitingDelay, [this] { Waiting(); });
        return;
    }
    engine::Prefs& prefs = engine().prefs();
    game::AddToStoredCounter(prefs, kRankKey, 1);
    refreshRanks();
    ++count;
}

void WorldRankScreen::Waiting() {
    if (plusNumberText) {
        plusNumberText->text = "+" + std::to_string(climbGain);
        plusNumberText->gameObject()->SetActive(true);
    }
    setActive(vfx, true);
    if (allRankBars.size() > 2) playAnimation(allRankBars[2]);
}

void WorldRankScreen::WatchAd() {
    if (climbed) return;
    str = kDoubleRankReward;
    // DispatchReward looks this name up once the video has paid out, so it must be set before the
    // ad is shown.
    MyConstants::whichReward = kDoubleRankReward;
    // A second press within the delay replaces the pending request instead of adding another.
    CancelInvoke("wait1");
    Invoke("wait1", kAdDelay, [] {
        AdConstants::currentState = AdConstants::OnRewarded;
        if (AdController* ads = AdController::instance.get()) ads->ShowAd(AdController::REWARDED);
        else engine::Log::warning("no ad controller: the video for a doubled climb cannot show");
    });
}

void WorldRankScreen::GaveRewardToUser() {
    // A plain climb may have started while the video was pending; the reward then changes nothing.
    if (climbed) return;
    const int rating = storedWorldRankValue(engine().prefs(), kRankKey);
    // UpgradeRank sets the plain gain, which is replaced below before the first tick, kClimbDelay
    // later. Rating 100 and draw 7 make upgradeRank 114 and climbGain 112.
    UpgradeRank();
    // The doubled climb ends on 2 x (rating + draw) - 2.
    upgradeRank = rating + 2 * upgradeRank;
    climbGain = std::max(0, upgradeRank - 2);
}

void WorldRankScreen::back() {
    const std::string& scene = engine().scenes().activeSceneName();
    // OnEnable hid the banner; it comes back on these two scenes, and elsewhere this does nothing.
    if (scene != scenes::kMain && scene != scenes::kSplash) return;
    if (AdController* ads = AdController::instance.get()) ads->ShowBannerAd(AdController::BANNER, false);
}

// The reward table reaches GaveRewardToUser by the name registered here, so renaming it on one
// side alone stops the doubled climb from starting.
void WorldRankScreen::reflect(engine::Reflector<WorldRankScreen>& r) {
    r.field("names", &WorldRankScreen::names)
        .field("nameList", &WorldRankScreen::nameList)
        .field("rankList", &WorldRankScreen::rankList)
        .field("numberList", &WorldRankScreen::numberList)
        .field("upgradeRank", &WorldRankScreen::upgradeRank)
        .field("upgradeNumber", &WorldRankScreen::upgradeNumber)
        .field("minUpgradeRank", &WorldRankScreen::minUpgradeRank)
        .field("maxUpgradeRank", &WorldRankScreen::maxUpgradeRank)
        .field("minUpgradeNumber", &WorldRankScreen::minUpgradeNumber)
        .field("maxUpgradeNumber", &WorldRankScreen::maxUpgradeNumber)
        .field("upgradeRankText", &WorldRankScreen::upgradeRankText)
        .field("upgradeRankTextDouble", &WorldRankScreen::upgradeRankTextDouble)
        .field("plusNumberText", &WorldRankScreen::plusNumberText)
        .field("upgradeRankButton", &WorldRankScreen::upgradeRankButton)
        .field("upgradeRankButtonWatchAd", &WorldRankScreen::upgradeRankButtonWatchAd)
        .field("allRankBars", &WorldRankScreen::allRankBars)
        .field("baseOfRankBar", &WorldRankScreen::baseOfRankBar)
        .field("vfx", &WorldRankScreen::vfx)
        .field("str", &WorldRankScreen::str)
        .field("count", &WorldRankScreen::count)
        .field("climbGain", &WorldRankScreen::climbGain)
        .field("climbed", &WorldRankScreen::climbed)
        .method("SetRankValue", &WorldRankScreen::SetRankValue)
        .method("SetNames", &WorldRankScreen::SetNames)
        .method("UpgradeRank", &WorldRankScreen::UpgradeRank)
        .method("WatchAd", &WorldRankScreen::WatchAd)
        .method("GaveRewardToUser", &WorldRankScreen::GaveRewardToUser)
        .method("back", &WorldRankScreen::back);
}
