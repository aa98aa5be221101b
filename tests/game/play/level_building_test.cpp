// Which level the level scene builds, with which scenery, music and weather, and what its
// numbers hand to the controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>

#include "engine/anim/mesh_renderer.h"
#include "engine/anim/particle_system.h"
#include "engine/platform/platform.h"
#include "game/launcher/gameplay_manager.h"
#include "game/content/level_library.h"
#include "game/play/level/level_config.h"
#include "game/play/level/level_object_builder.h"
#include "game/play/level_builder.h"
#include "level_scene_fixture.h"

namespace {

using game::content::LevelLibrary;

// Loads levels through the fixture and compares what then stands in the scene with the level
// library's own data. A mode and a number go into loadLevel, and the tests read back the built
// level object, the scenery, the music and the counters from GameManager. Two tests skip that
// choice and hand templates straight to the LevelBuilder, destroying the previous level object
// first. Preferences, sound and the engine live on through a test, so the cases of a loop run on
// what earlier ones left, and preferences that steer a load are written before it.
class LevelBuildingTest : public LevelSceneFixture {
protected:
    // The library must hold a list for the environment, since the result is dereferenced at once.
    static const game::content::LevelList& list(const char* environment) {
        return *LevelBuilder::Library().listForEnvironment(environment);
    }
    // Builds the name the level object should carry, which lets a test tell which template was
    // built.
    static std::string rootName(const game::content::LevelTemplate& level) {
        return std::string(game::play::kLevelRootPrefix) + level.name;
    }
    std::string playingMusic() { return SoundManager::Instance()->playMusic->clip; }
};

TEST_F(LevelBuildingTest, TheLevelNumberPicksItsTemplateModuloTheListLength) {
    struct Case {
        const char* environment;
        int extra;  // the number asked for is the list's length plus this
    } cases[] = {{MyConstants::kFactory, 0}, {MyConstants::kFactory, 4}, {MyConstants::kShipyard, 1},
                 {MyConstants::kTimerMode, 2}, {MyConstants::kFantasyMode, 3}};
    for (const auto& c : cases) {
        const auto& levels = list(c.environment).levels;
        // Asking for the length plus extra must wrap round to index extra. With 30 levels and an
        // extra of 4, number 34 gives levels[4]; extra therefore has to stay below the length of
        // its list.
        const int number = static_cast<int>(levels.size()) + c.extra;
        GameManager& gm = loadLevel(c.environment, number);
        ASSERT_TRUE(gm.temptable) << c.environment;
        EXPECT_EQ(gm.temptable->name(), rootName(levels[c.extra])) << c.environment << " " << number;
        EXPECT_EQ(gm.cannum, levels[c.extra].config.cannum) << c.environment;
        // The template's can count must reach both the count on the instance and the static total.
        EXPECT_EQ(GameManager::totalTarget, levels[c.extra].config.cannum) << c.environment;
    }
}

TEST_F(LevelBuildingTest, TheDailyLevelFollowsTheDailyCounterNotTheLevelNumber) {
    const auto& levels = list(MyConstants::kDailyReward).levels;
    // The counters 1 and 2 are used directly as indices below, so at least three levels are
    // needed.
    ASSERT_GT(levels.size(), 2u);
    for (int counter : {1, 2}) {
        engine.prefs().SetInt(MyConstants::kDailyLevelCounterKey, counter);
        // The 7 stays the same in both rounds while the counter changes, so a level picked by
        // number could not match both times.
        GameManager& gm = loadLevel(MyConstants::kDailyReward, 7);
        EXPECT_EQ(gm.temptable->name(), rootName(levels[counter])) << counter;
    }
}

TEST_F(LevelBuildingTest, SceneryAndMusicFollowTheMode) {
    struct Case {
        const char* environment;
        const char* scenery;  // the object switched on
        const char* music;    // null: whatever played before goes on
    } cases[] = {
        {MyConstants::kFactory, "FactoryEnvironment", "factory_mode"},
        {MyConstants::kShipyard, "ShipyardEnvironment", "shipyard_mode"},
        {MyConstants::kTrain, "TrainEnvironment", "train_mode"},
        {MyConstants::kFantasyMode, "TrainEnvironment", "train_mode"},
        {MyConstants::kBeach, "BeachEnvironment", "factory_mode"},
        {MyConstants::kTimerMode, "FactoryEnvironment", "factory_mode"},
        {MyConstants::kRandomMode, nullptr, nullptr},
    };
    engine.StepSeconds(SoundManager::kWhistleDelay + 0.5);  // past the menu's own first music
    for (const auto& c : cases) {
        // Each case starts from the menu track. This shows that a mode with music really switches
        // it, even when two neighbouring cases expect the same track, and that the random mode
        // leaves it alone.
        SoundManager::Instance()->PlayMusic("main_menu");
        GameManager& gm = loadLevel(c.environment, 0);
        ASSERT_TRUE(gm.activeEnvironmentCopy) << c.environment;
        // The random mode has no fixed scenery, so its name is not checked here; that some scenery
        // is on still is.
        if (c.scenery) {
            EXPECT_EQ(gm.activeEnvironmentCopy->name(), c.scenery) << c.environment;
        }
        EXPECT_EQ(playingMusic(), c.music ? c.music : "main_menu") << c.environment;
        int shown = 0;
        // Counts the sceneries switched on. One left on beside the chosen one would make 2, none
        // at all 0.
        for (const auto* s : {&gm.factoryEnvironment, &gm.shipyardEnvironment, &gm.trainEnvironment, &gm.beachEnvironment})
            shown += (*s)->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, 1) << c.environment;
    }
}

// The run-wide sound manager greets the menu 5 s after it first shows; a player who went
// straight into a level keeps the level's music, and the menu still gets its greeting when
// it is the scene shown then.
TEST_F(LevelBuildingTest, TheMenuGreetingNeverReplacesTheMusicOfALevel) {
    engine::AudioSource* effects = SoundManager::Instance()->playSound.get();
    loadLevel(MyConstants::kShipyard, 0);
    ASSERT_EQ(playingMusic(), "shipyard_mode");
    // Loading has already used 1.3 s, so with the 5 s delay this runs to about 9.3 s after the
    // start, well past the moment of the greeting.
    engine.StepSeconds(SoundManager::kWhistleDelay + 3.0);
    EXPECT_EQ(playingMusic(), "shipyard_mode");
    EXPECT_TRUE(SoundManager::Instance()->playMusic->isPlaying());
    // The greeting has two halves, a whistle and the menu music, and both must stay out of a
    // level.
    EXPECT_NE(effects->clip, "Wistle");
}

TEST_F(LevelBuildingTest, TheMenuShownFiveSecondsAfterStartGetsTheWhistleAndItsMusic) {
    // No level is loaded here, so the menu from SetUp is still the scene shown when the delay runs
    // out.
    engine.StepSeconds(SoundManager::kWhistleDelay + 0.5);
    EXPECT_EQ(SoundManager::Instance()->playSound->clip, "Wistle");
    EXPECT_EQ(playingMusic(), "main_menu");
}

TEST_F(LevelBuildingTest, TheRandomModeTakesItsSceneryFromTheLevel) {
    const auto& levels = list(MyConstants::kRandomMode).levels;
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        GameManager& gm = loadLevel(MyConstants::kRandomMode, i);
        // The factory is the fallback: a level whose sample is neither Shipyard nor Train is
        // expected to stand there.
        const char* expected = "FactoryEnvironment";
        if (levels[i].config.environment == game::content::EnvironmentSample::Shipyard) expected = "ShipyardEnvironment";
        if (levels[i].config.environment == game::content::EnvironmentSample::Train) expected = "TrainEnvironment";
        EXPECT_EQ(gm.activeEnvironmentCopy->name(), expected) << levels[i].name;
    }
}

TEST_F(LevelBuildingTest, WithTheTutorialNotDoneEveryModeBuildsTheTutorialInTheFactory) {
    engine.prefs().SetString(MyConstants::kTutorialDoneKey, MyConstants::kNo);
    const auto& tutorial = list(MyConstants::kTutorial).levels;
    for (const char* environment : {MyConstants::kShipyard, MyConstants::kBeach}) {
        // Neither the mode nor the number 5 may matter: both rounds must end in the first tutorial
        // level.
        GameManager& gm = loadLevel(environment, 5);
        EXPECT_EQ(gm.temptable->name(), rootName(tutorial[0])) << environment;
        EXPECT_EQ(gm.activeEnvironmentCopy->name(), "FactoryEnvironment") << environment;
    }
}

TEST_F(LevelBuildingTest, ALevelOfThreeBallsOrFewerGivesFour) {
    GameManager& gm = loadLevel(MyConstants::kFactory, 0);
    auto* builder = gm.GetComponent<LevelBuilder>();
    // A copy, not a reference, so that changing the ball count below leaves the shared library
    // untouched.
    game::content::LevelTemplate level = list(MyConstants::kFactory).levels[0];
    // Four is a lower bound and not a fixed count: 1, 2 and 3 are raised to 4, while 4 and 7 pass
    // through unchanged.
    struct Case {
        int written, given;
    } cases[] = {{1, 4}, {2, 4}, {3, 4}, {4, 4}, {7, 7}};
    for (const auto& c : cases) {
        level.config.numOfBalls = c.written;
        engine::Destroy(gm.temptable.get());
        builder->BuildLevel(level);
        engine.StepFrames(2);  // the level object starts
        EXPECT_EQ(gm.ballsleft, c.given) << c.written;
    }
}

TEST_F(LevelBuildingTest, TheWeatherLeansWithTheWindAndStaysAwayWithout) {
    GameManager& gm = loadLevel(MyConstants::kFactory, 0);
    struct Case {
        const char* name;
        float wind;
        bool rain, leaves;
    } cases[] = {{"Rain", 0.4f, true, false}, {"Leaf", -0.4f, false, true}, {"Rain", 0.0f, false, false}, {"Snow", 1.0f, false, false}};
    for (const auto& c : cases) {
        // Both effects are switched off first, or one left on by the case before would look like a
        // result of this one.
        gm.rainParticles->SetActive(false);
        gm.leafParticles->SetActive(false);
        gm.windforce = {c.wind, 0.0f, 0.0f};
        gm.ParticlesSelection(c.name);
        EXPECT_EQ(gm.rainParticles->activeSelf(), c.rain) << c.name << " " << c.wind;
        EXPECT_EQ(gm.leafParticles->activeSelf(), c.leaves) << c.name << " " << c.wind;
    }
    gm.windforce = {0.4f, 0.0f, 0.0f};
    gm.ParticlesSelection("Rain");
    // The rotations are compared by where they send the up vector, because a quaternion and its
    // negative describe the same turn yet differ in every component. Two unit vectors that point
    // the same way have a dot product of 1.
    const glm::vec3 turned = gm.rainParticles->transform().rotation() * glm::vec3(0, 1, 0);
    const glm::vec3 expected = engine::Transform::eulerToQuat({40, 24, 40}) * glm::vec3(0, 1, 0);
    EXPECT_NEAR(glm::dot(turned, expected), 1.0f, 1e-4f);
}

// Every shipped level, built as the scene builds it, stands still: nothing counts by itself
// before the first throw, in a smooth window and in one that draws few frames.
TEST_F(LevelBuildingTest, EveryShippedLevelStandsStillUntilThrownAt) {
    struct Case {
        double fps;
        double seconds;
    } cases[] = {{60, 20.0}, {15, 10.0}};  // a player who waits before the first throw
    GameManager& gm = loadLevel(MyConstants::kFactory, 0);
    auto* builder = gm.GetComponent<LevelBuilder>();
    for (const Case& c : cases) {
        for (const auto& levels : LevelBuilder::Library().lists()) {
            for (const auto& level : levels.levels) {
                engine::Destroy(gm.temptable.get());
                engine.StepFrames(1);
                engine::GameObject* built = builder->BuildLevel(level);
                ASSERT_NE(built, nullptr);
                // The builder is called directly here, so the counters are set by hand. Zeroing
                // the total for each level ties a failure to the level named in the message.
                gm.cannum = level.config.cannum;
                gm.totalCansShooted = 0;
                // Gives 1200 frames for 20 s at 60 fps and 150 for 10 s at 15 fps; the added 0.5
                // rounds to the nearest frame instead of cutting down.
                const int frames = static_cast<int>(c.seconds * c.fps + 0.5);
                for (int i = 0; i < frames; ++i) engine.Frame(1.0 / c.fps);
                EXPECT_EQ(gm.totalCansShooted, 0) << levels.name << ": " << level.name << " at " << c.fps << " fps";
            }
        }
    }
}

// Each tutorial level shows its own hint picture on the head-up bar, and a level of the game
// proper none, even after the tutorial was left half-way.
TEST_F(LevelBuildingTest, EachTutorialLevelShowsItsOwnHintPicture) {
    engine.prefs().SetString(MyConstants::kTutorialDoneKey, MyConstants::kNo);
    const auto& pictures = GameplayManager::Instance()->tutorialImages;
    ASSERT_EQ(pictures.size(), 4u);
    // Returns the index of the one visible picture, -1 when none is visible, and 99 as soon as a
    // second one is found, so that two pictures at once can never pass for a valid level.
    const auto shownPicture = [&] {
        int shown = -1;
        for (int i = 0; i < 4; ++i)
            if (pictures[i]->activeInHierarchy()) shown = shown == -1 ? i : 99;
        return shown;
    };
    GameManager& gm = loadLevel(MyConstants::kFactory, 0);
    // Stops before the last tutorial level, which is reached but not won, so its picture can be
    // checked after the loop and the tutorial is left unfinished.
    for (int level = 0; level < LevelBuilder::TutorialLevelCount() - 1; ++level) {
        EXPECT_EQ(shownPicture(), level);
        // With one can left, a single reduceCannum wins the level.
        gm.cannum = 1;
        gm.reduceCannum();
        EXPECT_EQ(shownPicture(), -1) << "the won level's picture goes at once";
        // Long enough for the next tutorial level to be up before the loop looks again.
        engine.StepSeconds(2.1);
    }
    EXPECT_EQ(shownPicture(), LevelBuilder::TutorialLevelCount() - 1);
    // Left through the pause menu's home button: the tutorial counts as done.
    engine.prefs().SetString(MyConstants::kTutorialDoneKey, MyConstants::kYes);
    loadLevel(MyConstants::kFactory, 1);
    EXPECT_EQ(shownPicture(), -1);
}

TEST_F(LevelBuildingTest, OrdinaryCansWearTheAmericaLabelInAlaskaAndTheirOwnElsewhere) {
    // Walks the whole level tree and collects the material of each ordinary can. The walk is a
    // std::function because it has to call itself.
    const auto canLooks = [&](GameManager& gm) {
        std::vector<const engine::Material*> looks;
        std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& o) {
            // Ordinary means "can" followed by a digit: "can1" counts, "can" and "canister" do
            // not. The length is tested before the fourth character is read.
            const bool plainCan = o.name().rfind("can", 0) == 0 && o.name().size() > 3 && std::isdigit(o.name()[3]);
            if (plainCan && o.tag() == game::content::tags::kTincan)
                if (auto* r = o.GetComponent<engine::MeshRenderer>()) looks.push_back(r->sharedMaterial.get());
            for (const auto& child : o.children()) walk(*child);
        };
        walk(*gm.temptable);
        return looks;
    };
    for (const char* zone : {"AKST", "UTC"}) {
        // Set before the load, so that the cans are built under this zone.
        engine.platform().device.timeZone = zone;
        GameManager& gm = loadLevel(MyConstants::kFactory, 0);
        const auto looks = canLooks(gm);
        // Without cans both counts below would be 0 and the checks would pass on nothing.
        ASSERT_GT(looks.size(), 1u) << zone;
        const engine::Material* shared = GameplayManager::Instance()->canMaterial.get();
        // Compares pointers, not looks: a can counts only if it uses the very same material object
        // as the manager.
        const auto sharing = std::count(looks.begin(), looks.end(), shared);
        if (std::string(zone) == "AKST") {
            EXPECT_EQ(sharing, static_cast<long>(looks.size())) << zone;
            EXPECT_EQ(shared->mainTexture.label.view(), "USA");
        } else {
            EXPECT_EQ(sharing, 0) << zone;
        }
    }
}

}  // namespace

