// The ad object as the splash scene builds it: its start-up chain, the no-video and rating
// dialogs, and the test-ad overlay.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"
#include "game/ads/ad_overlay.h"
#include "game/ads/inapp_review_manager.h"
#include "game/ads/native_android_rate_dialog_listener.h"
#include "game/rewards/plugin_call_backs_manager.h"
#include "game/scenes/ad_object_builder.h"
#include "tests/game/ads/ads_fixture.h"

namespace {

using ads_test::AdsFixture;
namespace ui = engine::ui;

// Works on the complete object from BuildAdObject() instead of a bare controller. Building does
// not start the ads: that happens over the first frames, so a test decides with its first step()
// whether it sees the state before or after start-up.
class AdObjectTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        // The base SetUp() has to run first, as it prepares the engine used here. The object is
        // stored in the fixture's own adObject, which keeps the inherited helpers and these tests
        // on the same one.
        adObject = BuildAdObject(engine);
        controller = AdController::instance.get();
    }

    // The copies of a dialog template that are open now.
    int openDialogs(const std::string& name) {
        // Walks the root objects only. Open dialogs are copies at the top level, while the
        // templates lie below the ad object and must not be counted.
        int n = 0;
        for (engine::GameObject* root : engine.world().Roots())
            if (root->name() == name && root->activeInHierarchy()) ++n;
        return n;
    }
    // Returns null if no such dialog is open, so callers assert first. With several copies open it
    // gives just one of them.
    engine::GameObject* openDialog(const std::string& name) { return engine.world().Find(name); }

    ui::Button& button(engine::GameObject& root, const std::string& path) {
        // The path is relative to root and must lead to an object with a Button. The expectation
        // only records a wrong path, because a gtest ASSERT cannot be used in a function that
        // returns a value.
        engine::GameObject* o = root.FindChild(path);
        EXPECT_NE(o, nullptr) << path;
        return *o->GetComponent<ui::Button>();
    }

    // A press and a release on the button's centre, as a finger would: it reaches whatever is
    // on top there.
    void tap(const ui::Button& b) {
        auto* module = engine.module<ui::UiModule>();
        ASSERT_NE(module, nullptr);
        // A dialog may have opened since the last layout pass, and its rectangle has to be current
        // before the centre is taken from it.
        module->UpdateLayout();
        const engine::Rect r = b.GetComponent<ui::RectTransform>()->screenRect();
        // The press must be taken by some UI element, but not necessarily by this button; whether
        // the right one reacted shows in the checks after the tap.
        EXPECT_TRUE(module->HandlePointer(ui::UiPointer::Down, r.center())) << b.gameObject()->path();
        module->HandlePointer(ui::UiPointer::Up, r.center());
    }

    AdController* controller = nullptr;
};

TEST_F(AdObjectTest, StartUpChainStartsTheAdsOnceAndBuildsOnlyOneObject) {
    // A second build returns the existing object, so no second controller appears; the session
    // count of 1 further down confirms it.
    EXPECT_EQ(BuildAdObject(engine), adObject);
    EXPECT_FALSE(controller->adControllerStarted());
    step(1.0);
    EXPECT_TRUE(controller->adControllerStarted());
    EXPECT_TRUE(controller->isSdkInitialized);
    EXPECT_EQ(sdkCallCount("initialize"), 1);
    EXPECT_EQ(engine.prefs().GetInt("GameSession"), 1);
    // The banner is shown as soon as it has loaded, as a strip at the bottom edge.
    EXPECT_TRUE(viewVisible(sdk::AdFormat::Banner, AdsIds::BannerAdUnitId));
    step(0.1);
    auto* overlay = engine.world().FindObjectOfType<AdOverlay>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->bannerStrip->gameObject()->activeInHierarchy());
    EXPECT_FLOAT_EQ(overlay->bannerStrip->GetComponent<ui::RectTransform>()->screenRect().y, 0.0f);
    EXPECT_FALSE(overlay->fullscreenPanel->activeInHierarchy());
}

TEST_F(AdObjectTest, NoVideoOpensOneDialogPerFailedRequestAndOkClosesIt) {
    controller->ShowAd(AdController::REWARDED);  // nothing loaded yet
    step(0.1);
    EXPECT_EQ(openDialogs("NoVideoDialog"), 1);
    // Requests are not merged: each refused one opens its own copy, even while an earlier dialog
    // is still open.
    controller->ShowAd(AdController::REWARDED);
    step(0.1);
    EXPECT_EQ(openDialogs("NoVideoDialog"), 2);

    engine::GameObject* dialog = openDialog("NoVideoDialog");
    ASSERT_NE(dialog, nullptr);
    // The two copies cover each other and the tap reaches the one on top, so only the number of
    // open dialogs is compared and not which of them closed.
    tap(button(*dialog, "Dim/Box/OkButton"));
    step(0.1);
    EXPECT_EQ(openDialogs("NoVideoDialog"), 1);
    // The template stays for the next time.
    EXPECT_NE(adObject->FindChild("DialogTemplates/NoVideoDialog"), nullptr);
}

TEST_F(AdObjectTest, RatingPromptIsSuppressedOnceThePlayerRated) {
    // A stored 0 means that the player has rated. Both ways of asking, through the controller and
    // through the plugin callbacks, have to respect it.
    engine.prefs().SetInt("RATE_KEY", 0);
    controller->PromptRateMenu(true);
    PluginCallBacksManager::instance->promptReviewDialog();
    step(0.1);
    EXPECT_EQ(openDialogs("RateUsDialog"), 0);
    // An open rating dialog stops game time, so a suppressed one must leave the scale at 1 or the
    // game would hang with nothing to close.
    EXPECT_FLOAT_EQ(engine.clock().timeScale(), 1.0f);
}

TEST_F(AdObjectTest, RatingDialogPausesAndMarksTheChosenStars) {
    controller->PromptRateMenu(false);
    step(0.1);
    engine::GameObject* dialog = openDialog("RateUsDialog");
    ASSERT_NE(dialog, nullptr);
    auto* listener = dialog->GetComponent<NativeAndroidRateDialogListener>();
    EXPECT_FLOAT_EQ(engine.clock().timeScale(), 0.0f);
    // Rating is blocked until a star has been chosen.
    EXPECT_FALSE(listener->rateButton->interactable);
    EXPECT_EQ(listener->title->text, "Enjoying Tin Toss");

    // Stars are numbered from 0, so "2" is the third one: index becomes 2, stars 0 to 2 light up,
    // and the string reads three stars and two dots.
    tap(button(*dialog, "Dim/Box/Stars/2"));
    EXPECT_EQ(listener->index, 2);
    std::string lit;
    for (ui::Image* star : listener->stars()) lit += star->sprite == listener->activeStar ? '*' : '.';
    EXPECT_EQ(lit, "***..");
    EXPECT_TRUE(listener->rateButton->interactable);
    EXPECT_FALSE(listener->finalPanel->activeSelf());

    // The last star opens the final panel straight away, without a press on the rate button; three
    // stars did not.
    tap(button(*dialog, "Dim/Box/Stars/4"));
    EXPECT_EQ(listener->index, 4);
    EXPECT_TRUE(listener->finalPanel->activeSelf());
}

TEST_F(AdObjectTest, RatingWithFourOrFiveStarsGoesToTheStoreAndStopsAsking) {
    struct Case {
        const char* star;
        bool rated;
    };
    step(1.0);  // started, so the review component is there
    ASSERT_TRUE(controller->iapInstance);
    // Counted from 0, "2" is three stars and "3" is four, the two sides of the limit. The unrated
    // case has to come first, because a rating stops further prompts and the second dialog would
    // not open.
    for (const Case c : {Case{"2", false}, Case{"3", true}}) {
        SCOPED_TRACE(c.star);
        // The counter runs on across both cases, so the difference is compared.
        const int reviewsBefore = controller->iapInstance->reviewsRequested;
        controller->PromptRateMenu(false);
        step(0.1);
        engine::GameObject* dialog = openDialog("RateUsDialog");
        ASSERT_NE(dialog, nullptr);
        tap(button(*dialog, std::string("Dim/Box/Stars/") + c.star));
        tap(button(*dialog, "Dim/Box/RateButton"));
        step(0.3);
        EXPECT_EQ(openDialogs("RateUsDialog"), 0);
        EXPECT_FLOAT_EQ(engine.clock().timeScale(), 1.0f);
        EXPECT_EQ(AdConstants::shouldDisplayRateMenu(), !c.rated);
        EXPECT_EQ(controller->iapInstance->reviewsRequested - reviewsBefore, c.rated ? 1 : 0);
        if (c.rated) {
            // The rating must be written out by now, so that the player is not asked again if the
            // game ends here.
            EXPECT_EQ(engine.prefs().pendingWrites(), 0u);
            EXPECT_FALSE(viewVisible(sdk::AdFormat::Banner, AdsIds::BannerAdUnitId));
        }
    }
}

TEST_F(AdObjectTest, LaterResumesTheGameAndClosesTheDialog) {
    controller->PromptRateMenu(false);
    step(0.1);
    engine::GameObject* dialog = openDialog("RateUsDialog");
    ASSERT_NE(dialog, nullptr);
    tap(button(*dialog, "Dim/Box/LaterButton"));
    step(0.1);
    EXPECT_EQ(openDialogs("RateUsDialog"), 0);
    EXPECT_FLOAT_EQ(engine.clock().timeScale(), 1.0f);
    // Unlike a high rating, putting it off stores no answer, so the prompt may come again.
    EXPECT_TRUE(AdConstants::shouldDisplayRateMenu());
}

TEST_F(AdObjectTest, OverlayCoversTheScreenWhileAnAdShowsAndItsCloseButtonEndsIt) {
    struct Case {
        const char* name;
        AdController::AdType type;
        double watchSeconds;
        bool rewardExpected;
    };
    // Both rewarded cases end with the same close button, and only the time watched differs: 1 s
    // is too short for the reward, 16 s is enough.
    const Case cases[] = {{"interstitial", AdController::INTERSTITIAL, 0.5, false},
                          {"rewarded closed early", AdController::REWARDED, 1.0, false},
                          {"rewarded watched", AdController::REWARDED, 16.0, true}};
    step(3.0);
    auto* overlay = engine.world().FindObjectOfType<AdOverlay>();
    ASSERT_NE(overlay, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int rewards = 0;
        // The hook is static and the lambda refers to a counter that lives for one pass of the
        // loop, so the handle is kept and the subscription removed before the pass ends.
        const auto handle = AdController::gaveRewardMethod.add([&rewards] { ++rewards; });
        controller->ShowAd(c.type);
        step(0.1);
        ASSERT_TRUE(overlay->fullscreenPanel->activeInHierarchy());
        EXPECT_FALSE(overlay->titleText->text.empty());
        step(c.watchSeconds);
        // The text is checked only while the reward is still outstanding; the interstitial has
        // none to wait for.
        if (c.type == AdController::REWARDED && !c.rewardExpected) {
            EXPECT_THAT(overlay->countdownText->text, ::testing::StartsWith("Reward in "));
        }
        tap(*overlay->closeButton);
        step(0.1);
        EXPECT_FALSE(sdk().showing().has_value());
        EXPECT_FALSE(overlay->fullscreenPanel->activeInHierarchy());
        EXPECT_EQ(rewards, c.rewardExpected ? 1 : 0);
        AdController::gaveRewardMethod.remove(handle);
        step(2.5);  // past the pause before the next rewarded video
    }
}

TEST_F(AdObjectTest, MRecShowsAsABoxInsteadOfTheBanner) {
    step(1.0);
    controller->ShowBannerAd(AdController::NATIVE);
    step(0.1);
    auto* overlay = engine.world().FindObjectOfType<AdOverlay>();
    EXPECT_TRUE(overlay->mrecBox->gameObject()->activeInHierarchy());
    EXPECT_FALSE(overlay->bannerStrip->gameObject()->activeInHierarchy());
    // The box has only just become active, so the layout is refreshed before its size is read.
    engine.module<ui::UiModule>()->UpdateLayout();
    const engine::Rect box = overlay->mrecBox->GetComponent<ui::RectTransform>()->screenRect();
    EXPECT_FLOAT_EQ(box.width, 900.0f);
    EXPECT_FLOAT_EQ(box.height, 750.0f);
}

}  // namespace
