// The scenery and ball-skin files: the shipped ones load, and a bad one names the file, the
// place and the fault.
#include <gtest/gtest.h>

#include "game/content/content_error.h"
#include "game/play/ball_skins.h"
#include "game/play/scenery/scenery_catalogue.h"

namespace {

using game::content::LevelContentError;
using game::play::BallSkins;
using game::play::SceneryCatalogue;

TEST(PlayDataFiles, TheShippedFilesLoadWithFourDistinctSceneriesAndEverySkin) {
    const auto& sceneries = SceneryCatalogue::Default();
    ASSERT_EQ(sceneries.looks().size(), 4u);
    // Compares each pair once, so two sceneries sharing a sky or a ground texture fail wherever
    // they stand in the list.
    for (std::size_t i = 0; i < sceneries.looks().size(); ++i)
        for (std::size_t j = i + 1; j < sceneries.looks().size(); ++j) {
            EXPECT_NE(sceneries.looks()[i].sky, sceneries.looks()[j].sky);
            EXPECT_NE(sceneries.looks()[i].groundTexture, sceneries.looks()[j].groundTexture);
        }
    EXPECT_EQ(BallSkins::Default().skins().size(), BallSkins::kCount);
}

// Runs a load and returns the message of its content error. If nothing is thrown the result is
// empty, so the searches for a file name or place in it fail the test. Exceptions of other types
// pass through and fail the test as well.
std::string complaint(const std::function<void()>& load) {
    try {
        load();
    } catch (const LevelContentError& e) {
        return e.what();
    }
    return "";
}

// Builds a complete file around one scenery under test. The given body takes the factory's place,
// index 0, and the other three are small valid entries, so a fault in the body is reported under
// /sceneries/0 and not as a missing scenery.
std::string withOneScenery(const std::string& sceneryBody) {
    std::string all = R"({"sceneries": [)";
    for (const char* name : {"factory", "shipyard", "train", "beach"}) {
        if (std::string(name) != "factory") all += ",";
        const std::string body =
            std::string(name) == "factory" ? sceneryBody
                                           : std::string(R"({"name": ")") + name +
                                                 R"(", "sky": "#112233", "ground": {"color": "#445566"}, "slides": {"left": {"shape": "box", "position": [0,0,0], "size": [1,1,1]}, "right": {"shape": "box", "position": [0,0,0], "size": [1,1,1]}}})";
        all += body;
    }
    return all + "]}";
}

// Crates, drums and benches: the surface patterns a prop names reach its texture, with the
// direction of its boards.
TEST(PlayDataFiles, PropsNameTheirSurfacePatternAndItsDirection) {
    // Ends without a comma because it closes the scenery object, while props below ends with one.
    // The order in which they are joined therefore matters for valid JSON.
    const std::string slides = R"("slides": {"left": {"shape": "box", "position": [0,0,0], "size": [1,1,1]}, "right": {"shape": "box", "position": [0,0,0], "size": [1,1,1]}})";
    const std::string props = R"("props": [
        {"shape": "box", "position": [0,0,0], "size": [1,1,1], "color": "#a0703f", "pattern": "planks", "repeat": 3},
        {"shape": "cylinder", "position": [0,0,0], "size": [1,1,1], "color": "#a0703f", "pattern": "planks", "axis": "horizontal"},
        {"shape": "box", "position": [0,0,0], "size": [1,1,1], "color": "#6b7580", "pattern": "plate", "repeat": 6},
        {"shape": "box", "position": [0,0,0], "size": [1,1,1], "color": "#8a5630", "pattern": "grain"}], )";
    const auto catalogue = SceneryCatalogue::Parse(
        withOneScenery(R"({"name": "factory", "sky": "#112233", "ground": {"color": "#445566"}, )" + props + slides + "}"),
        "sceneries.json");
    const auto& found = catalogue.find("factory")->props;
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].texture.kind, engine::TextureKind::Planks);
    EXPECT_EQ(found[0].texture.repeat, 3);
    // This prop names no axis, so it also fixes the default: vertical boards. The second prop asks
    // for horizontal ones.
    EXPECT_EQ(found[0].texture.axis, engine::PatternAxis::Vertical);
    EXPECT_EQ(found[1].texture.axis, engine::PatternAxis::Horizontal);
    EXPECT_EQ(found[2].texture.kind, engine::TextureKind::Plate);
    EXPECT_EQ(found[3].texture.kind, engine::TextureKind::Grain);
    // A patterned prop keeps its own colour white, although the file gives it another, so that the
    // colour is not applied twice.
    for (const auto& prop : found) EXPECT_EQ(prop.colour, glm::vec4(1.0f)) << "the texture carries the colours";
}

TEST(PlayDataFiles, ABadSceneryFileSaysWhereAndWhat) {
    const std::string slides = R"("slides": {"left": {"shape": "box", "position": [0,0,0], "size": [1,1,1]}, "right": {"shape": "box", "position": [0,0,0], "size": [1,1,1]}})";
    // The place is a path of keys and indices into the JSON, and the fault is a word the message
    // must contain. A bad value is placed at the value itself, as in /sceneries/0/props/0/size/0
    // for a zero width; an unknown or missing key is placed at the object around it.
    struct Case {
        const char* what;
        std::string body;
        const char* place;
        const char* fault;
    } cases[] = {
        {"bad colour", R"({"name": "factory", "sky": "blue", "ground": {"color": "#445566"}, )" + slides + "}",
         "/sceneries/0/sky", "#rrggbb"},
        {"unknown shape", R"({"name": "factory", "sky": "#112233", "ground": {"color": "#445566"}, "props": [{"shape": "cone", "position": [0,0,0], "size": [1,1,1]}], )" + slides + "}",
         "/sceneries/0/props/0/shape", "cone"},
        {"zero size", R"({"name": "factory", "sky": "#112233", "ground": {"color": "#445566"}, "props": [{"shape": "box", "position": [0,0,0], "size": [0,1,1]}], )" + slides + "}",
         "/sceneries/0/props/0/size/0", "out of range"},
        {"unknown key", R"({"name": "factory", "sky": "#112233", "ground": {"color": "#445566"}, "fog": 1, )" + slides + "}",
         "/sceneries/0", "fog"},
        {"no slides", R"({"name": "factory", "sky": "#112233", "ground": {"color": "#445566"}})", "/sceneries/0", "slides"},
        {"unknown axis", R"({"name": "factory", "sky": "#112233", "ground": {"color": "#445566"}, "props": [{"shape": "box", "position": [0,0,0], "size": [1,1,1], "pattern": "planks", "axis": "diagonal"}], )" + slides + "}",
         "/sceneries/0/props/0/axis", "diagonal"},
    };
    for (const auto& c : cases) {
        // Each body differs from a valid scenery in one point only, so the message can be about
        // nothing else.
        const std::string message = complaint([&] { SceneryCatalogue::Parse(withOneScenery(c.body), "sceneries.json"); });
        EXPECT_NE(message.find("sceneries.json"), std::string::npos) << c.what << ": " << message;
        EXPECT_NE(message.find(c.place), std::string::npos) << c.what << ": " << message;
        EXPECT_NE(message.find(c.fault), std::string::npos) << c.what << ": " << message;
    }
    // An empty list parses as JSON but lacks the required sceneries, so it must be refused too,
    // with the file's name in the message.
    const std::string missing = complaint([] { SceneryCatalogue::Parse(R"({"sceneries": []})", "s.json"); });
    EXPECT_NE(missing.find("s.json"), std::string::npos) << missing;
}

TEST(PlayDataFiles, ABadSkinFileSaysWhereAndWhat) {
    std::string skins = R"({"skins": [)";
    // Builds 24 entries in which only number 5 is wrong, by its unknown pattern, so the complaint
    // has to name that index.
    for (int i = 0; i < 24; ++i) {
        if (i) skins += ",";
        // Repeats run from 1 to 16 and then start again at 1 for entry 16, where the colour below
        // changes. Each pair of colour and repeat thus occurs once, and no two of the valid skins
        // look alike.
        const std::string repeat = std::to_string(i % 16 + 1);
        const std::string colour = i < 16 ? "#ff0000" : "#00ff01";
        // The first skin is the starter and the others have a price, which keeps the unlock rules
        // out of the expected complaint.
        const std::string unlock = i == 0 ? R"("unlock": "starter")" : R"("unlock": "price", "price": 10)";
        skins += i == 5 ? R"({"name": "Odd", "color": "#ff0000", "secondary": "#00ff00", "pattern": "spots", )" + unlock + "}"
                        : R"({"name": "Ok", "color": ")" + colour + R"(", "secondary": "#00ff00", "pattern": "noise", "repeat": )" +
                              repeat + ", " + unlock + "}";
    }
    skins += "]}";
    const std::string message = complaint([&] { BallSkins::Parse(skins, "ball_skins.json"); });
    EXPECT_NE(message.find("ball_skins.json"), std::string::npos) << message;
    EXPECT_NE(message.find("/skins/5/pattern"), std::string::npos) << message;
    // With no entry to point at, a wrong number of skins is reported at the list itself.
    const std::string tooFew = complaint([] { BallSkins::Parse(R"({"skins": []})", "ball_skins.json"); });
    EXPECT_NE(tooFew.find("/skins"), std::string::npos) << tooFew;
}

}  // namespace
