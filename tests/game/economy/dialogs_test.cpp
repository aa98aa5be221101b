// The episode ad counters, the privacy question of the start-up scene and the rating dialog.
#include "shop_fixture.h"

#include "engine/platform/platform.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/ad_sdk_module.h"
#include "game/economy/rate_us_custom.h"
#include "game/progress/rewarded_ad_counter.h"

namespace {

class DialogsTest : public ShopFixture {};

TEST_F(DialogsTest, AnEpisodeNeedingThreeAdsCountsToThreeUnlocksThenCountsOnAlone) {
    auto* counter = object("episode_selection")->AddComponent<RewardedAdCounter>();
    // Ads needed per episode, by index: five for episode 0 and three for episode 1. The labels
    // below follow the same order.
    counter->rewardsIndex = {5, 3};
    counter->counterTxt = {label("Card0"), label("Card1")};
    engine.StepFrames(1);
    EXPECT_EQ(counter->counterTxt[1]->text, "0/3");
    // Choosing the card comes first, because GaveRewardToUser takes no index and counts for the
    // card chosen here.
    counter->WatchRewardedAd(1);
    EXPECT_EQ(MyConstants::whichReward, counter->whichAd);
    const char* shown[] = {"1/3", "2/3", "3/3", "4/3"};
    for (int ad = 0; ad < 4; ++ad) {
        // Read before the reward of this round is given: in round 3 three ads have been counted,
        // so the episode is already unlocked, and the fourth ad merely raises the number.
        EXPECT_EQ(prefs().GetInt("Episode1"), ad < 3 ? 0 : 1);
        counter->GaveRewardToUser();
        EXPECT_EQ(counter->counterTxt[1]->text, shown[ad]);
    }
    EXPECT_EQ(prefs().GetInt("Episode1"), 1);
    EXPECT_EQ(prefs().GetInt("Episode0"), 0);
    EXPECT_EQ(counter->counterTxt[0]->text, "0/5");
}

class PrivacyTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // The manager is made when scene 0 loads, so nothing happens until start() and a test can
        // set preferences first.
        engine.scenes().Register(0, "1-Splash", [this](engine::Engine& e) {
            engine::GameObject* root = e.world().CreateObject("SplashCanvas");
            manager = &PrivacyDialogeManager::Attach(*root);
        });
        // An empty scene is enough, as the tests look at the active scene's name alone.
        engine.scenes().Register(1, "2-Main", [](engine::Engine&) {});
    }
    void start() { engine.scenes().LoadSceneNow(0); }
    // The manager is unset before start(), and the dialog may not exist yet, so both are tested
    // before the dialog is asked.
    bool dialogShown() { return manager && manager->PrivacyDialoge && manager->PrivacyDialoge->activeSelf(); }
    std::string scene() { return engine.scenes().activeSceneName(); }

    engine::Ref<PrivacyDialogeManager> manager;
};

struct Answer {
    const char* name;
    // A pointer to the button's handler, so that one test body can press either button.
    void (PrivacyDialogeManager::*press)();
    bool consent;
    PrivacyDialogeManager::PrivacyState state;
};

class PrivacyAnswerTest : public PrivacyTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(PrivacyAnswerTest, TheFirstRunAsksAfterASecondAndEitherAnswerIsStoredAndHandedOver) {
    start();
    // The steps of 0.9 s and 0.2 s enclose the one second wait, here before the question and again
    // below before the scene changes.
    engine.StepSeconds(0.9);
    EXPECT_FALSE(dialogShown());
    engine.StepSeconds(0.2);
    ASSERT_TRUE(dialogShown());
    engine.StepSeconds(5.0);
    EXPECT_EQ(scene(), "1-Splash") << "the question waits for its answer";
    ((*manager).*GetParam().press)();
    EXPECT_FALSE(dialogShown());
    // No frame is stepped between the press and this check, so the consent must reach the SDK
    // within the button's own call.
    EXPECT_EQ(AdSdkModule::Sdk(engine).hasUserConsent(), GetParam().consent) << "the SDK is told at once";
    EXPECT_EQ(PrivacyDialogeManager::PrivacyAgreementState, GetParam().state);
    // This key records that the question was answered, not how; the answer is in kUserConsentKey.
    EXPECT_EQ(prefs().GetInt("ISPrivacyPolicyManged"), 1) << "answered either way";
    EXPECT_EQ(prefs().GetInt(AdConstants::kUserConsentKey), GetParam().consent ? 1 : 0);
    engine.StepSeconds(0.9);
    EXPECT_EQ(scene(), "1-Splash");
    engine.StepSeconds(0.2);
    EXPECT_EQ(scene(), "2-Main");
}

INSTANTIATE_TEST_SUITE_P(Answers, PrivacyAnswerTest,
                         ::testing::Values(Answer{"agree", &PrivacyDialogeManager::AgreeButtonClicked, true,
                                                  PrivacyDialogeManager::agreed},
                                           Answer{"disagree", &PrivacyDialogeManager::CrossButtonClicked, false,
                                                  PrivacyDialogeManager::disagree}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrivacyTest, ALaterRunAsksNothingHandsTheStoredAnswerOverAndMovesOnAfterTwoSeconds) {
    // Together these two values stand for an earlier run that ended with consent.
    prefs().SetInt("ISPrivacyPolicyManged", 1);
    prefs().SetInt(AdConstants::kUserConsentKey, 1);
    start();
    engine.StepFrames(2);
    EXPECT_EQ(AdSdkModule::Sdk(engine).hasUserConsent(), true);
    EXPECT_FALSE(AdSdkModule::Sdk(engine).isInitialized()) << "told before the SDK starts";
    // With the two frames before it this makes a little over 1.8 s, and the next 0.3 s pass the
    // two second mark.
    engine.StepSeconds(1.8);
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(scene(), "1-Splash");
    engine.StepSeconds(0.3);
    EXPECT_EQ(scene(), "2-Main");
}

TEST_F(DialogsTest, LaterOnTheRatingDialogResumesAPausedGame) {
    auto* rate = object("RateUs")->AddComponent<RateUsCustom>();
    // A time scale of 0 is the paused game; the button must bring it back to 1.
    engine.clock().setTimeScale(0.0f);
    rate->laterBtnClicked();
    EXPECT_EQ(engine.clock().timeScale(), 1.0f);
    EXPECT_FALSE(rate->gameObject()->activeSelf());
    EXPECT_EQ(prefs().GetString("RateUs"), "no");
    // The first button hid the dialog, so it is shown again before the second one is pressed.
    rate->gameObject()->SetActive(true);
    rate->rateInStoreClicked();
    ASSERT_EQ(engine.platform().openedUrls().size(), 1u);
    EXPECT_EQ(engine.platform().openedUrls()[0], rate->storePageUrl);
    EXPECT_EQ(prefs().GetString("RateUs"), "no") << "written only when missing";
}

}  // namespace
