/*
 * Covers the code that loads scenes after a delay, the texts that show progress, frame time and
 * coins, and the component that restores normal time. The text formatters are called directly with
 * fixed inputs. The other tests build objects in a real engine and step its clock, checking just
 * before and just after a delay is due.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/object/world.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/empty_scene.h"
#include "game/core/fps_display.h"
#include "game/core/load_scene_manager.h"
#include "game/core/loading_handler.h"
#include "game/core/my_constants.h"
#include "game/core/next_scene_loading_percentage.h"
#include "game/core/time_scale_manager.h"
#include "game/core/ui_manager.h"
#include "game/core/update_text.h"

namespace {

struct PercentCase {
    float value;
    const char* text;
};

TEST(LoadingTextTest, LoadProgressIsShownAsShareOfTheProgressBeforeActivation) {
    const PercentCase cases[] = {{0.0f, "0%"}, {0.45f, "50%"}, {0.09f, "10%"}, {0.3f, "33.33334%"},
                                 {0.9f, "100%"}, {1.0f, "100%"}, {-0.2f, "0%"}};
    for (const auto& c : cases) EXPECT_EQ(NextSceneLoadingPercentage::PercentText(c.value), c.text) << c.value;
}

// The fraction is cut off, not rounded: 0.999 gives 99 and 0.015 gives 1, so 100 appears only once
// the fill is complete.
TEST(LoadingTextTest, FillIsShownAsWholePercentWithASpace) {
    const PercentCase cases[] = {{0.999f, "99 %"}, {0.0f, "0 %"}, {0.5f, "50 %"}, {1.0f, "100 %"}, {0.015f, "1 %"}};
    for (const auto& c : cases) EXPECT_EQ(LoadingHandler::PercentText(c.value), c.text) << c.value;
}

TEST(LoadingTextTest, FrameTimeShowsMillisecondsAndRate) {
    EXPECT_EQ(FPSDisplay::FrameTimeText(1.0f / 60.0f), "16.7 ms (60 fps)");
    EXPECT_EQ(FPSDisplay::FrameTimeText(0.05f), "50.0 ms (20 fps)");
}

class LoadersTest : public ::testing::Test {
protected:
    // Starting in "2-Main" makes a later load of "1-Splash" visible as a change of the active
    // scene name.
    void SetUp() override {
        engine.scenes().Register(0, "1-Splash", nullptr);
        engine.scenes().Register(1, "2-Main", nullptr);
        engine.scenes().LoadSceneNow(1);
    }
    engine::Engine engine;
};

// The component's default name, "MainMenu", is not registered by the fixture. The load is
// therefore refused with a log line and the active scene stays as it was.
TEST_F(LoadersTest, LoadSceneManagerNeedsARealSceneName) {
    auto* loader = engine.world().CreateObject("loader")->AddComponent<LoadSceneManager>();
    EXPECT_EQ(loader->sceneName, "MainMenu");
    const std::size_t mark = engine::Log::count();
    engine.StepSeconds(3.2);
    EXPECT_EQ(engine.scenes().activeSceneName(), "2-Main");
    bool refused = false;
    // The |= keeps an earlier match when further lines follow it.
    for (const auto& line : engine::Log::since(mark)) refused |= line.text == "no scene named 'MainMenu'";
    EXPECT_TRUE(refused);
}

TEST_F(LoadersTest, LoadSceneManagerAndEmptySceneLoadAfterTheirDelays) {
    auto* loader = engine.world().CreateObject("loader")->AddComponent<LoadSceneManager>();
    loader->sceneName = "1-Splash";
    loader->delay = 1.0f;
    // With a delay of 1 second, nothing may have happened at 0.9; the next step reaches 1.1, past
    // the delay.
    engine.StepSeconds(0.9);
    EXPECT_EQ(engine.scenes().activeSceneName(), "2-Main");
    engine.StepSeconds(0.2);
    EXPECT_EQ(engine.scenes().activeSceneName(), "1-Splash");

    // Going back to "2-Main" lets the second load show. EmptyScene is left at its own delay, which
    // the steps place between 4.9 and 5.1 seconds.
    engine.scenes().LoadSceneNow(1);
    engine.world().CreateObject("empty")->AddComponent<EmptyScene>();
    engine.StepSeconds(4.9);
    EXPECT_EQ(engine.scenes().activeSceneName(), "2-Main");
    engine.StepSeconds(0.2);
    EXPECT_EQ(engine.scenes().activeSceneName(), "1-Splash");
}

TEST_F(LoadersTest, LoadingScreenWaitsNineSecondsThenShowsTheLoadsProgress) {
    engine::GameObject* screen = engine.world().CreateObject("screen");
    // The screen stays inactive until its fields are set, so the component does not begin with an
    // empty scene name or text pointer.
    screen->SetActive(false);
    auto* text = engine.world().CreateObject("text", screen)->AddComponent<engine::ui::Text>();
    text->text = "old";
    auto* loading = screen->AddComponent<NextSceneLoadingPercentage>();
    loading->NextScene = "1-Splash";
    loading->LoadingText = text;
    // The screen and its child text must outlive the scene change, because the text is still read
    // after "1-Splash" has become active.
    engine::DontDestroyOnLoad(screen);
    screen->SetActive(true);
    EXPECT_EQ(text->text, " ");
    engine.StepSeconds(8.95);
    EXPECT_EQ(text->text, " ");
    EXPECT_FALSE(engine.scenes().loading());

    std::vector<double> shown;
    // The limit of 60 frames ends the loop even if the scene never changes; the check after it
    // then reports the failure.
    for (int frame = 0; frame < 60 && engine.scenes().activeSceneName() != "1-Splash"; ++frame) {
        engine.StepFrames(1);
        if (text->text == " ") continue;
        ASSERT_EQ(text->text.back(), '%') << text->text;
        // std::stod reads the leading number and stops at the percent sign, so "33.33334%" gives
        // 33.33334.
        const double percent = std::stod(text->text);
        // Repeated values are dropped, so the strict comparison below fails only when the
        // percentage goes backwards, not when it stands still for a frame.
        if (shown.empty() || percent != shown.back()) shown.push_back(percent);
    }
    EXPECT_EQ(engine.scenes().activeSceneName(), "1-Splash");
    ASSERT_GE(shown.size(), 3u) << "the percentage moves while the scene loads";
    EXPECT_EQ(shown.front(), 0.0);
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GT(shown[i], shown[i - 1]);
    EXPECT_LE(shown.back(), 100.0);
}

TEST_F(LoadersTest, CoinCounterFollowsTheBalance) {
    auto* text = engine.world().CreateObject("coins")->AddComponent<engine::ui::Text>();
    text->gameObject()->AddComponent<UpdateText>();
    engine.prefs().SetInt("TotalScoreCounter", 1250);
    engine.StepFrames(2);
    EXPECT_EQ(text->text, "1250");
    // The amount is added to the stored balance: 1250 - 300 = 950, which the text shows one frame
    // later.
    MyConstants::SetTotalScore(MyConstants::totalCoinsPref, -300);
    engine.StepFrames(1);
    EXPECT_EQ(text->text, "950");
}

TEST_F(LoadersTest, TimeScaleManagerBringsBackTheBottomBarAndNormalTime) {
    // This flag is static and outlives the engine of a single test, so it is set at the start and
    // put back at the end.
    MyConstants::appOpenCheck = false;
    engine.clock().setTimeScale(0.0f);
    // The object is active, so the component acts while it is being added and no frame has to be
    // stepped. Without a UI_Manager it still restores the time scale but leaves the flag alone.
    engine.world().CreateObject("menu")->AddComponent<TimeScaleManager>();
    EXPECT_FLOAT_EQ(engine.clock().timeScale(), 1.0f);
    EXPECT_FALSE(MyConstants::appOpenCheck) << "no registry yet";

    auto* registry = engine.world().CreateObject("Canvas")->AddComponent<UI_Manager>();
    engine::GameObject* bar = engine.world().CreateObject("BottomBarPanel", registry->gameObject());
    bar->SetActive(false);
    registry->popupInfos.push_back({"BottomBarPanel", bar});
    engine::GameObject* menu = engine.world().CreateObject("menu2");
    // Adding the component to an inactive object holds its work back until SetActive(true), when
    // the registry and its "BottomBarPanel" entry are in place.
    menu->SetActive(false);
    menu->AddComponent<TimeScaleManager>();
    menu->SetActive(true);
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_TRUE(MyConstants::appOpenCheck);
    MyConstants::appOpenCheck = false;
}

}  // namespace
