// The level scene's head-up and offer buttons.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "game/launcher/gameplay_manager.h"
#include "../play/level_scene_fixture.h"

namespace {

// Starts in factory level 4 with the stored progress at 5, the value a skip raises to 6. A load
// makes a new GameplayManager, so hud must be fetched again after each one.
class GameplayManagerTest : public LevelSceneFixture {
protected:
    void SetUp() override {
        LevelSceneFixture::SetUp();
        loadLevel(MyConstants::kFactory, 4);
        hud = GameplayManager::Instance();
        engine.prefs().SetInt("LevelManagerForFactory", 5);
    }
    GameplayManager* hud = nullptr;
};

TEST_F(GameplayManagerTest, SkippingTakesExactlyThreeHundredCoinsAndStartsTheNextLevel) {
    struct Case {
        int coins;
        bool skips;
    } cases[] = {{299, false}, {300, true}, {1000, true}};
    // The cases sit on both sides of the price: 299 changes nothing, 300 leaves exactly 0 and 1000
    // leaves 700. Coins, progress and level number are set again each time because a skip changes
    // all three.
    for (const auto& c : cases) {
        engine.prefs().SetInt(MyConstants::totalCoinsPref, c.coins);
        engine.prefs().SetInt("LevelManagerForFactory", 5);
        GameManager::currentLevelNumber = 4;
        UI_Manager::Show(panels::kLevelFail);
        hud->SkipLevelButtonPressed();
        EXPECT_EQ(engine.prefs().GetInt(MyConstants::totalCoinsPref), c.skips ? c.coins - 300 : c.coins) << c.coins;
        EXPECT_EQ(engine.prefs().GetInt("LevelManagerForFactory"), c.skips ? 6 : 5) << c.coins;
        EXPECT_EQ(GameManager::currentLevelNumber, c.skips ? 5 : 4) << c.coins;
        EXPECT_EQ(UI_Manager::IsOpen(panels::kLevelFail), !c.skips) << c.coins;
        engine.StepSeconds(0.5);  // the next level's scene loads, when skipped
        // Loaded again even when nothing was skipped, so the next case starts from a fresh scene.
        loadLevel(MyConstants::kFactory, 4);
        hud = GameplayManager::Instance();
    }
}

TEST_F(GameplayManagerTest, TwoPressesOfAVideoButtonWithinATenthAskOnce) {
    const auto asks = [] {
        int n = 0;
        for (const auto& line : engine::Log::since(0))
            if (line.text.find("the rewarded video for 'SkipLevel'") != std::string::npos) ++n;
        return n;
    };
    // The log may already hold such lines, so the test compares with a count taken first.
    const int before = asks();
    hud->WatchAd("SkipLevel");
    // Half of the 0.1 second wait, so the second press lands while the first request is still
    // pending.
    engine.StepSeconds(0.05);
    hud->WatchAd("SkipLevel");
    EXPECT_EQ(MyConstants::whichReward, "SkipLevel");
    EXPECT_EQ(asks(), before);  // nothing asked yet: the request waits 0.1 s
    // Long enough for the wait of either press to run out; two separate requests would show here
    // as before + 2.
    engine.StepSeconds(0.3);
    EXPECT_EQ(asks(), before + 1);
}

TEST_F(GameplayManagerTest, TheCansOfAlaskaWearTheAmericaLabel) {
    engine::TextureDesc america, plain;
    // The labels tell the two textures apart without any image data.
    america.label = "USA";
    plain.label = "TIN";
    hud->canMaterial = engine::MakeMaterial("can");
    hud->canTextureForAmerica = america;
    hud->canDefaultTexture = plain;
    // Alaska comes first, so the second pass also proves that the default texture is put back on a
    // material that wore the other one.
    for (const char* zone : {"AKST", "CET"}) {
        engine.platform().device.timeZone = zone;
        hud->CheckTimeZone();
        EXPECT_EQ(hud->canMaterial->mainTexture.label.view(), std::string(zone) == "AKST" ? "USA" : "TIN") << zone;
    }
}

TEST_F(GameplayManagerTest, TheFeatureOffersRaiseTheirRequestAndGoToTheMenu) {
    // Pairs an operation with the flag it must raise. The lambdas capture nothing, so they convert
    // to plain function pointers.
    struct Case {
        void (*press)(GameplayManager&);
        bool* flag;
    } cases[] = {
        {[](GameplayManager& g) { g.PlayMultiplayerMode(); }, &MyConstants::enableMultiplayerMatchDialogue},
        {[](GameplayManager& g) { g.PlaySpinnerMode(); }, &MyConstants::enableSpinnerDialogue},
        {[](GameplayManager& g) { g.PlayScratcherMode(); }, &MyConstants::enableScratcherDialogue},
        {[](GameplayManager& g) { g.PlayLeaderboardMode(); }, &MyConstants::enableLeaderBoardDialogue},
    };
    for (const auto& c : cases) {
        // The previous case ended in the menu, so the level has to be loaded again.
        loadLevel(MyConstants::kFactory, 4);
        hud = GameplayManager::Instance();  // the reload made a new one
        *c.flag = false;
        UI_Manager::Show(panels::kLevelComplete);
        c.press(*hud);
        EXPECT_TRUE(*c.flag);
        EXPECT_FALSE(UI_Manager::IsOpen(panels::kLevelComplete));
        engine.StepSeconds(0.5);  // the menu loads in the background first
        EXPECT_EQ(engine.scenes().activeSceneIndex(), scenes::kMainIndex);
    }
}

}  // namespace
