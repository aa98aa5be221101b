// The episode cards' ad counters on the carousel as the game builds it: each completed video
// counts on its own card, and the card opens on the video that meets its need.
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/progress/rewarded_ad_counter.h"
#include "game/rewards/reward_targets.h"
#include "tests/game/play/level_scene_fixture.h"

namespace {

const std::string kCarousel = "PersistentUI/episode_selection/Card/Carousel/";

class EpisodeAdCounterTest : public LevelSceneFixture {
protected:
    void open() {
        UI_Manager::Show(panels::kEpisodeSelection);
        engine.StepFrames(1);
    }
    engine::GameObject* at(const std::string& path) { return engine.world().FindByPath(kCarousel + path); }
    std::string count(const std::string& card) {
        engine::GameObject* label = at(card + "/LockedLook/AdCount");
        return label ? label->GetComponent<engine::ui::Text>()->text : "(no label)";
    }
    // The card's ad button pressed and its video watched to the end.
    void watchAdOn(const std::string& card) {
        ASSERT_TRUE(at(card + "/LockedLook/AdButton")->GetComponent<engine::ui::Button>()->Click()) << card;
        EXPECT_EQ(MyConstants::whichReward, "ModeUnlock");
        ASSERT_TRUE(DispatchReward(MyConstants::whichReward, engine.world()));
    }
    bool lockedLook(const std::string& card) { return at(card + "/LockedLook")->activeSelf(); }
};

TEST_F(EpisodeAdCounterTest, ThreeVideosOpenTheSecondCardAndAFourthOnlyCounts) {
    open();
    ASSERT_TRUE(engine.world().FindByPath("PersistentUI/episode_selection/Card/Forward")
                    ->GetComponent<engine::ui::Button>()
                    ->Click());
    engine.StepFrames(1);
    ASSERT_TRUE(lockedLook("Shipyard"));
    EXPECT_EQ(count("Shipyard"), "0/3");
    EXPECT_EQ(count("Train"), "0/3");
    EXPECT_EQ(count("DangerMode"), "0/5");

    const char* shown[] = {"1/3", "2/3", "3/3"};
    for (int ad = 0; ad < 3; ++ad) {
        EXPECT_EQ(engine.prefs().GetInt("Episode1"), 0) << "before video " << ad + 1;
        watchAdOn("Shipyard");
        EXPECT_EQ(count("Shipyard"), shown[ad]);
    }
    EXPECT_EQ(engine.prefs().GetInt("Episode1"), 1);
    EXPECT_FALSE(lockedLook("Shipyard")) << "the card shows as open";
    EXPECT_TRUE(at("Shipyard/UnlockedLook")->activeSelf());
    EXPECT_TRUE(at("Shipyard")->GetComponent<engine::ui::Button>()->interactable);

    // A video that arrives for the open card anyway counts past the need and changes nothing else.
    auto* counter = engine.world().FindByPath("PersistentUI/episode_selection")->GetComponent<RewardedAdCounter>();
    counter->WatchRewardedAd(1);
    ASSERT_TRUE(DispatchReward(MyConstants::whichReward, engine.world()));
    EXPECT_EQ(count("Shipyard"), "4/3");
    EXPECT_EQ(engine.prefs().GetInt("Episode1"), 1);
    EXPECT_EQ(engine.prefs().GetInt("Episode2"), 0);
    EXPECT_EQ(count("Train"), "0/3");
    EXPECT_EQ(engine.prefs().GetInt("EpisodeAdCounter1"), 4);
}

// As after a restart: counts stored earlier are what the cards show.
TEST_F(EpisodeAdCounterTest, StoredCountsShowWhenTheCarouselFirstOpens) {
    engine.prefs().SetInt("EpisodeAdCounter4", 2);
    open();
    EXPECT_EQ(count("RandomMode"), "2/4");
    EXPECT_EQ(count("Beach"), "0/4");
}

}  // namespace
