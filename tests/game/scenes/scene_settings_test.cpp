/*
 * Loads the shipped scene settings and checks a few values the game relies on, then hands faulty
 * documents to SceneSettings::Parse as text and reads the message of the LevelContentError it
 * throws. Each faulty document is a table row that also holds the place and the words the message
 * must contain. A document that is accepted counts as a failure without ending the loop, so one
 * run shows all such rows.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/content/content_error.h"
#include "game/scenes/scene_settings.h"

namespace {

TEST(SceneSettingsTest, TheShippedFileLoadsWithTheHeadUpClips) {
    const SceneSettings settings = SceneSettings::LoadDefault();
    EXPECT_EQ(settings.splash.nextScene, "2-Main");
    EXPECT_GT(settings.splash.loadDelay, 0.0f);
    // The clip's name is streamed on failure, since the loop would otherwise not tell which one
    // has no curves.
    for (const char* clip : {"gameplayButton", "ScoreBoard", "buttonHandler", "splashFill", "loadingBar"})
        EXPECT_FALSE(settings.clip(clip).curves.empty()) << clip;
}

// place and problem are searched for as substrings, so "/splash" also matches a message that
// points deeper, such as "/splash/loadDelay".
struct BrokenCase {
    const char* json;
    const char* place;
    const char* problem;
};

TEST(SceneSettingsTest, ABadFileNamesTheFileThePlaceAndTheFault) {
    // The sound rest of the document. Each row opens the outer brace and ends in a comma, this
    // text follows, and the loop adds the closing brace, so the splash part holds the only fault.
    const std::string good = R"("timeManager": {"slowdownFactor": 0.25, "slowdownLength": 2}, "clips": [])";
    const BrokenCase cases[] = {
        {R"({"splash": {"loadDelay": 3, "nextScene": "MainMenu"}, )", "/splash/nextScene", "MainMenu"},
        {R"({"splash": {"loadDelay": -1, "nextScene": "2-Main"}, )", "/splash/loadDelay", "-1"},
        {R"({"splash": {"loadDelay": "3", "nextScene": "2-Main"}, )", "/splash/loadDelay", "expected a number"},
        {R"({"splash": {"nextScene": "2-Main"}, )", "/splash", "loadDelay"},
        {R"({"splash": {"loadDelay": 3, "nextScene": "2-Main", "delay": 1}, )", "/splash", "delay"},
    };
    for (const auto& c : cases) {
        const std::string doc = std::string(c.json) + good + "}";
        try {
            SceneSettings::Parse(doc, "scenes.json");
            ADD_FAILURE() << "accepted: " << doc;
        } catch (const game::content::LevelContentError& e) {
            const std::string message = e.what();
            // The search is case-sensitive: the row with the extra field "delay" is not satisfied
            // by a message that only mentions "loadDelay".
            EXPECT_NE(message.find("scenes.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.place), std::string::npos) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        }
    }
}

TEST(SceneSettingsTest, ABadClipOrBrokenJsonIsReported) {
    // Unlike the rows above, these are complete documents passed on as they stand: the first is
    // valid JSON with an unknown curve property, the second breaks off after a key.
    const BrokenCase cases[] = {
        {R"({"splash": {"loadDelay": 3, "nextScene": "2-Main"}, "timeManager": {"slowdownFactor": 0.25,
            "slowdownLength": 2}, "clips": [{"name": "x", "length": 1, "curves": [{"property": "wobble",
            "keys": [{"t": 0, "v": [1]}]}]}]})",
         "/clips/0", "wobble"},
        {R"({"splash": )", "", "not valid JSON"},
    };
    for (const auto& c : cases) {
        try {
            SceneSettings::Parse(c.json, "scenes.json");
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const game::content::LevelContentError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.place), std::string::npos) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        }
    }
}

}  // namespace
