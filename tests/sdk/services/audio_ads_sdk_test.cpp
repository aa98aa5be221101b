/*
 * Plays an audio ad through a simulated SDK whose sound output is replaced by recording functions.
 * A request waits for its latency, then reports fill or no fill; a filled one starts the clip,
 * later allows skipping, and ends by completion or skip. The fixture pumps time forward and
 * gathers the events as words in one list, so their order can be compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sdk/services/audio_ads_sdk.h"

namespace {

class AudioAdsSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ads.playClip = [this](const std::string& clip) { played.push_back(clip); };
        ads.stopClip = [this] { ++stopped; };
        ads.requestCompleted.add([this](const bool& filled) { events.push_back(filled ? "filled" : "no fill"); });
        ads.playbackStarted.add([this](const bool&) { events.push_back("started"); });
        ads.skipAvailable.add([this](const bool&) { events.push_back("skippable"); });
        ads.playbackCompleted.add([this](const bool& end) { events.push_back(end ? "completed" : "skipped"); });
        // A request at 0 fills at about 1 s, can be skipped from 2 s and completes at about 4 s.
        ASSERT_TRUE(ads.applyProfile({{"fillRate", 1.0}, {"requestLatencySeconds", 1.0}, {"adSeconds", 3.0},
                                      {"skipAfterSeconds", 1.0}, {"clip", "add_s"}})
                        .empty());
    }
    void pumpTo(double t) {
        // Small steps carry the SDK through the stages in between, and the last pump lands exactly
        // on t.
        for (double now = clock; now < t; now += 0.1) ads.pump(now);
        ads.pump(t);
        clock = t;
    }

    sdk::AudioAdsSdk ads;
    std::vector<std::string> events, played;
    int stopped = 0;
    double clock = 0.0;
};

TEST_F(AudioAdsSdkTest, ARequestedAdPlaysItsClipWithItsEvents) {
    ads.requestAndPlay();
    ads.requestAndPlay();  // one at a time
    pumpTo(0.5);
    EXPECT_TRUE(events.empty());
    pumpTo(1.05);
    EXPECT_EQ(events, (std::vector<std::string>{"filled", "started"}));
    EXPECT_EQ(played, (std::vector<std::string>{"add_s"}));
    pumpTo(5.0);
    EXPECT_EQ(events, (std::vector<std::string>{"filled", "started", "skippable", "completed"}));
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(ads.playing());
}

TEST_F(AudioAdsSdkTest, ASkipEndsThePlaybackAndNoFillPlaysNothing) {
    ads.requestAndPlay();
    pumpTo(1.5);
    ads.skip();
    pumpTo(1.7);
    EXPECT_EQ(events.back(), "skipped");
    // Well past the moment the ad would have completed.
    pumpTo(6.0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "completed"), 0) << "the skipped ad does not complete later";
    events.clear();
    ASSERT_TRUE(ads.applyProfile({{"available", false}}).empty());
    ads.requestAndPlay();
    pumpTo(8.0);
    EXPECT_EQ(events, (std::vector<std::string>{"no fill"}));
}

TEST_F(AudioAdsSdkTest, BadProfilesAreRefusedWhole) {
    const auto errors = ads.applyProfile({{"fillRate", 2.0}, {"clip", ""}, {"loud", true}});
    EXPECT_EQ(errors.size(), 3u);
    // The value from SetUp survives, since one bad field rejects the whole profile.
    EXPECT_EQ(ads.profile().fillRate, 1.0);
}

}  // namespace
