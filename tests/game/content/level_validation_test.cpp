// Broken level documents, each with the message a designer should get: the file, the place in
// it and what is wrong.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/content/level_library.h"

namespace game::content {
namespace {

using nlohmann::json;

// Only a label for the messages: the checks are handed the text itself, so this path need not
// exist.
constexpr const char* kFile = "levels/factoryLevels.json";

// A table with a six-can pyramid: item 0 is the table, items 1 to 3 the bottom row, 4 and 5
// the middle row, 6 the top can.
json baseDocument() {
    // Each call parses a fresh document, so a case can spoil its copy freely. The table top is at
    // 1.0 and cans are 0.30 tall, which puts the rows at 1.15, 1.45 and 1.75. Upper rows are
    // shifted by 0.125, half the spacing, so each can rests on two below. `cannum` must equal the
    // six cans, or every case would also report a wrong count.
    return json::parse(R"({"levels": [{
        "name": "base",
        "LevelConfig": {"cannum": 6, "numOfBalls": 6, "environment": "Factory", "particles": "Rain"},
        "items": [
            {"kind": "stand", "position": [0, 0.5, 0.3], "size": [2.4, 1.0, 0.8]},
            {"kind": "can", "position": [-0.25, 1.15, 0.3]},
            {"kind": "can", "position": [0, 1.15, 0.3]},
            {"kind": "can", "position": [0.25, 1.15, 0.3]},
            {"kind": "can", "position": [-0.125, 1.45, 0.3]},
            {"kind": "can", "position": [0.125, 1.45, 0.3]},
            {"kind": "can", "position": [0, 1.75, 0.3]}
        ]}]})");
}

// Returns a reference into the document, so edits through it change `doc`. The reference must not
// be used after something is appended to "levels", since the array may move its elements.
json& level(json& doc, std::size_t i = 0) { return doc["levels"][i]; }
// Always looks in the first level. As with `level`, the reference is lost once an item is appended
// to the same array.
json& item(json& doc, std::size_t i) { return level(doc)["items"][i]; }
json& config(json& doc) { return level(doc)["LevelConfig"]; }

// A second level that differs from the base, so list rules have two levels to compare.
json secondLevel(json doc) {
    // `doc` is a copy, so the caller's document is untouched. Removing item 6, the top can, leaves
    // five cans and nothing without support; `cannum` has to follow. A new name alone would not
    // do, because a level with the same contents is refused as a repeat.
    json second = level(doc);
    second["name"] = "second";
    second["items"].erase(6);
    second["LevelConfig"]["cannum"] = 5;
    return second;
}

// Returns the errors as a list, where parseList throws them, so a test can look at each one. The
// list name matters because some rules hold only for certain lists.
std::vector<ContentError> check(const std::string& text, const std::string& list = "factoryLevels") {
    return LevelLibrary::checkList(list, text, kFile);
}

// Puts each error on a line of its own for failure messages, and says so when there are none, so
// that a missing error is not shown as blank text.
std::string listing(const std::vector<ContentError>& errors) {
    std::string out;
    for (const auto& e : errors) out += "\n  " + e.message();
    return out.empty() ? "\n  (no errors)" : out;
}

// The broken cases rest on this: were the base at fault itself, an error found there might not
// come from the edit. The second level is checked for the same reason, as the list rules build on
// it.
TEST(LevelValidation, TheBaseDocumentIsClean) {
    auto errors = check(baseDocument().dump());
    EXPECT_TRUE(errors.empty()) << listing(errors);
    json two = baseDocument();
    two["levels"].push_back(secondLevel(baseDocument()));
    errors = check(two.dump());
    EXPECT_TRUE(errors.empty()) << listing(errors);
}

// One edit to the base document and the error it must cause. `place` has to match exactly, while
// `problem` is only a fragment of the message. `list` chooses the rules to check against; some
// cases leave the document alone and break it through the list name only.
struct BrokenCase {
    const char* what;
    std::function<void(json&)> breakIt;
    const char* place;
    const char* problem;
    const char* list = "factoryLevels";
};

// gtest finds this by argument lookup, so it must stay in the namespace of BrokenCase. It makes a
// failing case print its description in place of the raw bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.what; }

class BrokenDocument : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenDocument, NamesFilePlaceAndProblem) {
    const BrokenCase& c = GetParam();
    json doc = baseDocument();
    c.breakIt(doc);
    const auto errors = check(doc.dump(), c.list);
    // One matching error is enough. Others may stand beside it, since a single edit can break more
    // than one rule.
    bool found = false;
    for (const auto& e : errors) {
        if (e.place == c.place && e.problem.find(c.problem) != std::string::npos) {
            found = true;
            EXPECT_EQ(e.file, kFile);
            // Checks how the parts are put together: file, place and problem, each followed by a
            // colon, as in "levels/factoryLevels.json: /levels/0/items/6/tag: ".
            EXPECT_NE(e.message().find(std::string(kFile) + ": " + c.place + ": "), std::string::npos);
        }
    }
    EXPECT_TRUE(found) << c.what << ": expected " << c.place << ": ..." << c.problem << "...; got"
                       << listing(errors);
}

// Indices refer to the base: 0 is the table, 1 to 6 are the cans, so an appended item is number 7.
// Where an appended item is a target, `cannum` is usually raised with it to keep the count rule
// quiet.
const BrokenCase kBrokenCases[] = {
    // Shape of the document.
    {"no level list", [](json& d) { d = json::object({{"level", json::array()}}); }, "/",
     "missing required key \"levels\""},
    {"empty list", [](json& d) { d["levels"] = json::array(); }, "/levels", "at least one level"},
    {"levels not an array", [](json& d) { d["levels"] = 3; }, "/levels", "expected an array"},
    // Keys.
    {"misspelt level key", [](json& d) { level(d)["nmae"] = "x"; }, "/levels/0/nmae",
     "did you mean \"name\""},
    {"misspelt item key", [](json& d) { item(d, 1)["postion"] = json::array({0, 1, 0}); },
     "/levels/0/items/1/postion", "did you mean \"position\""},
    {"key of another kind",
     [](json& d) { item(d, 1)["CardBoard"] = json::object({{"cardNo", 2}}); },
     "/levels/0/items/1/CardBoard", "does not belong here (on a \"can\")"},
    {"mover on a can", [](json& d) { item(d, 6)["Float"] = json::object(); },
     "/levels/0/items/6/Float", "does not belong here"},
    {"misspelt mover", [](json& d) { item(d, 0)["Moving"] = json::object(); },
     "/levels/0/items/0/Moving", "did you mean \"Moveing\""},
    {"two movers",
     [](json& d) {
         // The order of these two lines does not matter. The JSON object keeps its keys sorted, so
         // "Float" comes before "Moveing" in the text and the second one is reported.
         item(d, 0)["Float"] = json::object();
         item(d, 0)["Moveing"] = json::object();
     },
     "/levels/0/items/0/Moveing", "one mover at most; it already has \"Float\""},
    // Missing fields.
    {"no ball count", [](json& d) { config(d).erase("numOfBalls"); }, "/levels/0/LevelConfig",
     "missing required key \"numOfBalls\""},
    {"item without kind", [](json& d) { item(d, 2).erase("kind"); }, "/levels/0/items/2",
     "missing required key \"kind\""},
    {"stand without size", [](json& d) { item(d, 0).erase("size"); }, "/levels/0/items/0",
     "missing required key \"size\" of a \"stand\""},
    {"cardboard without its count",
     [](json& d) {
         // The "CardBoard" object is present but empty, so the place is that object and not the
         // item around it.
         d["levels"][0]["items"].push_back(json::parse(
             R"({"kind": "cardboard", "position": [0.8, 1.4, 0.3], "CardBoard": {}})"));
     },
     "/levels/0/items/7/CardBoard", "missing required key \"cardNo\""},
    // Types.
    {"count as text", [](json& d) { config(d)["cannum"] = "six"; }, "/levels/0/LevelConfig/cannum",
     "expected a whole number, got the text \"six\""},
    {"count with a fraction", [](json& d) { config(d)["cannum"] = 6.5; },
     "/levels/0/LevelConfig/cannum", "expected a whole number"},
    {"short position", [](json& d) { item(d, 3)["position"] = json::array({0.25, 1.15}); },
     "/levels/0/items/3/position", "array of 3 numbers"},
    {"position part as text", [](json& d) { item(d, 3)["position"][1] = "high"; },
     "/levels/0/items/3/position/1", "expected a number"},
    {"flag as number",
     [](json& d) {
         d["levels"][0]["items"].push_back(json::parse(
             R"({"kind": "parachute", "position": [0, 3, 1.2], "GravityCustom": {"speed": 0.1, "check": 1}})"));
         // The parachute is a target too: 6 + 1 = 7.
         config(d)["cannum"] = 7;
     },
     "/levels/0/items/7/GravityCustom/check", "expected true or false"},
    {"bad colour", [](json& d) { item(d, 0)["color"] = "grey"; }, "/levels/0/items/0/color",
     "expected a colour"},
    // Names from fixed sets.
    {"unknown kind", [](json& d) { item(d, 6)["kind"] = "barrel"; }, "/levels/0/items/6/kind",
     "\"barrel\" is not one of"},
    {"unknown scenery", [](json& d) { config(d)["environment"] = "Beach"; },
     "/levels/0/LevelConfig/environment", "\"Beach\" is not one of"},
    {"misspelt tag", [](json& d) { item(d, 6)["tag"] = "tinCan"; }, "/levels/0/items/6/tag",
     "did you mean \"tincan\""},
    {"tag of another kind", [](json& d) { item(d, 6)["tag"] = "Target"; },
     "/levels/0/items/6/tag", "a \"can\" cannot be tagged \"Target\""},
    {"ball tag", [](json& d) { item(d, 6)["tag"] = "Ball"; }, "/levels/0/items/6/tag",
     "tag of thrown objects"},
    // Ranges.
    {"no balls", [](json& d) { config(d)["numOfBalls"] = 0; }, "/levels/0/LevelConfig/numOfBalls",
     "0 is out of range: must be between 1 and 50"},
    {"gale", [](json& d) { config(d)["windforce"] = json::array({3, 0, 0}); },
     "/levels/0/LevelConfig/windforce/0", "out of range"},
    {"flat stand", [](json& d) { item(d, 0)["size"][1] = 0; }, "/levels/0/items/0/size/1",
     "out of range"},
    {"spawner with two points",
     [](json& d) {
         d["levels"][0]["items"].push_back(json::parse(R"({"kind": "parachuteSpawner",
             "position": [0, 3.2, 1.2], "targets": 2, "ParachuteSpawner": {
             "spawnPosition": [[-0.9, 3.2, 1.2], [0.9, 3.2, 1.2]],
             "parachutes": [{"GravityCustom": {"speed": 0.2}}]}})"));
         // The spawner counts for its "targets" value, not for one item: 6 + 2 = 8.
         config(d)["cannum"] = 8;
     },
     "/levels/0/items/7/ParachuteSpawner/spawnPosition", "has 2 entries; expected between 3"},
    {"curve going back in time",
     [](json& d) {
         // Each curve point is a time followed by a value. The times run 0, 2, 1, so the fault is
         // in the third point, index 2, at its first number, which gives curve/2/0.
         item(d, 0)["Rotator"] = json::parse(R"({"curve": [[0, 1], [2, 1], [1, 0]], "speed": 0.2})");
     },
     "/levels/0/items/0/Rotator/curve/2/0", "curve times must rise"},
    {"turning about nothing",
     [](json& d) {
         // With all three speeds zero there is no axis to turn about.
         d["levels"][0]["items"].push_back(json::parse(R"({"kind": "targetBoard",
             "position": [0, 3, 1], "AutoMoveAndRotateAround": {"axis": [0, 2.6, 1],
             "rotateDegreesPerSecond": {"value": [0, 0, 0]}}})"));
         config(d)["cannum"] = 7;
     },
     "/levels/0/items/7/AutoMoveAndRotateAround/rotateDegreesPerSecond/value",
     "needs a direction"},
    {"mass on a fixed prop",
     [](json& d) {
         // The prop is not marked as dynamic, and that alone makes its mass a fault; the value 2
         // plays no part.
         d["levels"][0]["items"].push_back(json::parse(
             R"({"kind": "prop", "position": [1.2, 0.25, 1.6], "size": [0.5, 0.5, 0.5], "mass": 2})"));
     },
     "/levels/0/items/7/mass", "only a dynamic prop has a mass"},
    // The level as a whole.
    {"count off by one", [](json& d) { config(d)["cannum"] = 7; }, "/levels/0/LevelConfig/cannum",
     "says 7 targets but the items add up to 6 (can 6)"},
    {"can in the air", [](json& d) { item(d, 6)["position"][1] = 2.2; },
     "/levels/0/items/6/position", "floats in the air"},
    {"can off the edge", [](json& d) { item(d, 3)["position"][0] = 1.25; },
     "/levels/0/items/3/position", "hangs over the edge"},
    {"can on the floor",
     [](json& d) {
         // A centre at 0.15 puts the underside of the can at height 0. The spot is beyond the
         // table, which ends at x 1.2 and begins at z -0.1.
         d["levels"][0]["items"].push_back(
             json::parse(R"({"kind": "can", "position": [1.3, 0.15, -0.5]})"));
         config(d)["cannum"] = 7;
     },
     "/levels/0/items/7/position", "count as knocked down at once"},
    {"danger can on the floor",
     [](json& d) {
         // The same spot as in the case before, but the message differs, because a fallen danger
         // can loses the level where a plain can counts as a hit.
         d["levels"][0]["items"].push_back(
             json::parse(R"({"kind": "dangerCan", "position": [1.3, 0.15, -0.5]})"));
     },
     "/levels/0/items/7/position", "the level would be lost at once"},
    {"stand off screen", [](json& d) { item(d, 0)["position"][0] = 0.4; },
     "/levels/0/items/0/position", "reaches x 1.6, outside the play area"},
    {"sliding off screen",
     [](json& d) { item(d, 0)["Moveing"] = json::parse(R"({"Width": 1.0, "Speed": 0.5})"); },
     "/levels/0/items/0/position", "with its mover's travel, outside the play area"},
    {"too high", [](json& d) { item(d, 6)["position"][1] = 3.5; }, "/levels/0/items/6/position",
     "above the play area"},
    {"two cans in one place", [](json& d) { item(d, 2)["position"][0] = -0.2; },
     "/levels/0/items/1/position", "overlaps item 2 (a \"can\")"},
    {"leaning can", [](json& d) { item(d, 6)["rotation"] = json::array({30, 0, 0}); },
     "/levels/0/items/6/rotation", "would topple at start"},
    {"oval can", [](json& d) { item(d, 6)["size"] = json::array({0.24, 0.3, 0.3}); },
     "/levels/0/items/6/size", "a can is round"},
    {"shaking stand",
     [](json& d) {
         // The table is made narrower so that its travel stays on screen: 0.6 + 0.2 = 0.8. The
         // bottom row reaches 0.25 + 0.12 = 0.37 and still fits on it.
         item(d, 0)["size"][0] = 1.2;
         // A swing of 0.2 to each side at speed 6 peaks at 0.2 × 6 × 6 = 7.2 m/s², the figure in
         // the expected message.
         item(d, 0)["Moveing"] = json::parse(R"({"Width": 0.4, "Speed": 6})");
     },
     "/levels/0/items/0/Moveing", "shakes the items resting on it at up to 7.2 m/s²"},
    {"tilting stand",
     [](json& d) { item(d, 0)["RotScript"] = json::parse(R"({"_to": [0, 0, 20]})"); },
     "/levels/0/items/0/RotScript", "tilts as it turns"},
    {"stand that goes away",
     [](json& d) { item(d, 0)["objectAutoDestroy"] = json::parse(R"({"timer": 5})"); },
     "/levels/0/items/0/objectAutoDestroy", "drops the 3 items resting on it"},
    {"too few balls",
     [](json& d) {
         // A second stand behind the table: its top is at 0.8 + 0.8 = 1.6, and it starts at z
         // 1.15, clear of the table's back edge at 0.7.
         d["levels"][0]["items"].push_back(json::parse(R"({"kind": "stand",
             "position": [0, 0.8, 1.4], "size": [2.4, 1.6, 0.5]})"));
         // At 0.9 apart the three cans are clusters of their own, and y 1.75 is the stand's top
         // plus half a can.
         for (double x : {-0.9, 0.0, 0.9}) {
             d["levels"][0]["items"].push_back(
                 json{{"kind", "can"}, {"position", {x, 1.75, 1.4}}});
         }
         config(d)["cannum"] = 9;
         // The pyramid takes 2 balls and the three single cans one each, 5 in all. With one to
         // spare the level needs 6, so 5 is just too few. `cannum` is correct at 6 + 3 = 9.
         config(d)["numOfBalls"] = 5;
     },
     "/levels/0/LevelConfig/numOfBalls",
     "gives 5 balls but a fair player needs 6 (4 clusters of cans take 5, 1 to spare)"},
    {"two bosses",
     [](json& d) {
         for (double x : {-0.8, 0.8}) {
             // In these brace lists a pair that starts with a text becomes a key and its value.
             // The double braces after "BossLevelScript" are therefore needed to make an object,
             // where single ones would make an array. At y 1.55 and 1.1 tall, the boss stands on
             // the table top at 1.0.
             d["levels"][0]["items"].push_back(json{{"kind", "boss"},
                                                    {"position", {x, 1.55, 0.55}},
                                                    {"size", {0.4, 1.1, 0.3}},
                                                    {"BossLevelScript", {{"ballHealth", 1}}}});
         }
         // Both bosses count, 6 + 2 = 8. They are items 7 and 8, and the complaint goes to the
         // second.
         config(d)["cannum"] = 8;
         config(d)["numOfBalls"] = 8;
     },
     "/levels/0/items/8", "one boss at most"},
    {"parachute that vanishes",
     [](json& d) {
         d["levels"][0]["items"].push_back(json::parse(
             R"({"kind": "parachute", "position": [0, 3, 1.2], "GravityCustom": {"speed": 0.1}})"));
         config(d)["cannum"] = 7;
     },
     "/levels/0/items/7/GravityCustom", "destroys this parachute after 15 s"},
    {"spawner that runs dry",
     [](json& d) {
         // Four targets are promised but the total to be dropped is 3, so the level could never be
         // finished. There are three spawn points, which keeps the rule on their number out of
         // this case.
         d["levels"][0]["items"].push_back(json::parse(R"({"kind": "parachuteSpawner",
             "position": [0, 3.2, 1.2], "targets": 4, "ParachuteSpawner": {
             "spawnPosition": [[-0.9, 3.2, 1.2], [0, 3.2, 1.4], [0.9, 3.2, 1.2]],
             "parachutes": [{"GravityCustom": {"speed": 0.2}}],
             "numberOfTotalParachuteToBeSpawn": 3}})"));
         // The count follows the promised targets, 6 + 4 = 10, not the three parachutes that would
         // really drop.
         config(d)["cannum"] = 10;
         config(d)["numOfBalls"] = 9;
     },
     "/levels/0/items/7/ParachuteSpawner/numberOfTotalParachuteToBeSpawn",
     "drops only 3 parachutes but the level counts 4"},
    {"parachutes piling up",
     [](json& d) {
         // The single parachute entry is an empty object, so it has nothing to carry it down.
         d["levels"][0]["items"].push_back(json::parse(R"({"kind": "parachuteSpawner",
             "position": [0, 3.2, 1.2], "targets": 2, "ParachuteSpawner": {
             "spawnPosition": [[-0.9, 3.2, 1.2], [0, 3.2, 1.4], [0.9, 3.2, 1.2]],
             "parachutes": [{}]}})"));
         config(d)["cannum"] = 8;
     },
     "/levels/0/items/7/ParachuteSpawner/parachutes/0", "needs a mover"},
    {"spawn point off screen",
     [](json& d) {
         // Only the middle point, at height 4.5, is out of bounds, which is why the place ends in
         // index 1.
         d["levels"][0]["items"].push_back(json::parse(R"({"kind": "parachuteSpawner",
             "position": [0, 3.2, 1.2], "targets": 2, "ParachuteSpawner": {
             "spawnPosition": [[-0.9, 3.2, 1.2], [0, 4.5, 1.4], [0.9, 3.2, 1.2]],
             "parachutes": [{"GravityCustom": {"speed": 0.2}}]}})"));
         config(d)["cannum"] = 8;
     },
     "/levels/0/items/7/ParachuteSpawner/spawnPosition/1", "outside the play area"},
    {"item names twice",
     [](json& d) {
         // The later of the two items gets the error, and the message points back to the earlier
         // one.
         item(d, 1)["name"] = "left";
         item(d, 3)["name"] = "left";
     },
     "/levels/0/items/3/name", "already used by item 1"},
    // Rules of the list.
    {"factory level in the train", [](json& d) { config(d)["environment"] = "Train"; },
     "/levels/0/LevelConfig/environment", "always shown in the \"Factory\" scenery"},
    {"danger level without a danger can", [](json&) {}, "/levels/0/items",
     "needs a \"dangerCan\"", "dangerModeLevels"},
    {"boss in the tutorial",
     [](json& d) {
         // The boss itself is well formed and counted; only the list name given at the end of this
         // case makes it a fault.
         d["levels"][0]["items"].push_back(json::parse(R"({"kind": "boss", "position": [0.8, 1.55, 0.55],
             "size": [0.4, 1.1, 0.3], "BossLevelScript": {"ballHealth": 1}})"));
         config(d)["cannum"] = 7;
     },
     "/levels/0/items/7", "a boss ends a level another way", "tutorialLevels"},
    {"two levels with one name",
     [](json& d) {
         // secondLevel has one can fewer, so the two levels share nothing but the name and the
         // rule about repeated levels stays out of it.
         json second = secondLevel(d);
         second["name"] = "base";
         d["levels"].push_back(second);
     },
     "/levels/1/name", "already used by /levels/0"},
    {"the same level twice",
     [](json& d) {
         // The reverse of the case above: the contents are the same and only the name differs, so
         // the comparison of levels must leave the name out.
         json copy = level(d);
         copy["name"] = "copy";
         d["levels"].push_back(copy);
     },
     "/levels/1", "is the same level as /levels/0 (\"base\")"},
    // The countdown of timer-mode levels.
    {"timer level without a limit", [](json&) {}, "/levels/0/LevelConfig", "needs a \"timeLimit\"",
     "timerModeLevels"},
    {"time limit too short", [](json& d) { config(d)["timeLimit"] = 3; }, "/levels/0/LevelConfig/timeLimit",
     "10", "timerModeLevels"},
    {"time limit as text", [](json& d) { config(d)["timeLimit"] = "45"; }, "/levels/0/LevelConfig/timeLimit",
     "expected a number", "timerModeLevels"},
    {"time limit off the timer mode", [](json& d) { config(d)["timeLimit"] = 45; },
     "/levels/0/LevelConfig/timeLimit", "only timer-mode levels count down"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BrokenDocument, testing::ValuesIn(kBrokenCases),
                         [](const testing::TestParamInfo<BrokenCase>& info) {
                             // gtest accepts only letters, digits and underscores in a test name,
                             // so "no level list" becomes "no_level_list". Names must also be
                             // unique: two descriptions that differ only in punctuation would
                             // clash.
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c) {
                                 // isalnum is undefined for negative values, which a plain char
                                 // can hold, hence the cast.
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

TEST(LevelValidation, ATimerLevelCarriesItsTimeLimit) {
    json doc = baseDocument();
    // A limit with a fraction is used on purpose: `cannum` must be a whole number, the time limit
    // need not be.
    config(doc)["timeLimit"] = 45.5;
    const LevelList list = LevelLibrary::parseList("timerModeLevels", doc.dump(), kFile);
    ASSERT_EQ(list.levels.size(), 1u);
    EXPECT_DOUBLE_EQ(list.levels[0].config.timeLimit, 45.5);
    EXPECT_TRUE(check(doc.dump(), "timerModeLevels").empty()) << listing(check(doc.dump(), "timerModeLevels"));
}

TEST(LevelValidation, SyntaxErrorsNameLineAndColumn) {
    // The third line has four spaces and then {"name": "a",, so the first comma is in column 17
    // and the second, where the syntax breaks, in column 18. Both line and column count from 1.
    const std::string text = "{\n  \"levels\": [\n    {\"name\": \"a\",,}\n  ]\n}\n";
    const auto errors = check(text);
    // Text that cannot be parsed yields this one error only, as there is no document to apply the
    // other rules to.
    ASSERT_EQ(errors.size(), 1u) << listing(errors);
    EXPECT_EQ(errors[0].place, "line 3, column 18");
    EXPECT_NE(errors[0].problem.find("syntax error"), std::string::npos) << errors[0].problem;
}

TEST(LevelValidation, KeyGivenTwiceIsCaught) {
    // The JSON reader would silently keep the second position.
    std::string text = baseDocument().dump();
    // dump() writes no spaces, so neither does this pattern. It fits item 3 alone: the can on the
    // left has -0.25, and the middle row 0.125.
    const std::string from = "\"position\":[0.25,1.15,0.3]";
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << text;
    // The edit is made in the text because a JSON object in memory cannot hold the same key twice.
    text.replace(at, from.size(), from + ",\"position\":[0.25,1.5,0.3]");
    const auto errors = check(text);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].place, "/levels/0/items/3/position");
    EXPECT_NE(errors[0].problem.find("appears twice"), std::string::npos);
}

TEST(LevelValidation, EveryProblemOfAFileIsReportedAtOnce) {
    json doc = baseDocument();
    config(doc)["particles"] = "Snow";
    // The second fault is of another sort and in another part of the level, an unknown key beside
    // an unknown value, to show that reading goes on after the first.
    item(doc, 2)["colour"] = "#ffffff";
    try {
        LevelLibrary::parseList("factoryLevels", doc.dump(), kFile);
        FAIL() << "a broken list loaded";
    } catch (const LevelContentError& e) {
        // parseList throws once, with all the errors inside; the count must be exact so that
        // neither fault brings others along.
        ASSERT_EQ(e.errors().size(), 2u) << e.what();
        const std::string what = e.what();
        EXPECT_NE(what.find("/levels/0/LevelConfig/particles: \"Snow\" is not one of"),
                  std::string::npos)
            << what;
        EXPECT_NE(what.find("/levels/0/items/2/colour: unknown key"), std::string::npos) << what;
    }
}

TEST(LevelValidation, WholeLevelRulesWaitForACleanRead) {
    // A level that fails to read is not also judged for counts and support: its items might
    // not line up with the file any more.
    json doc = baseDocument();
    // Without this can only five targets would be left against a `cannum` of 6, and the can above
    // it would lose part of its support. Exactly one error shows that neither is reported.
    item(doc, 1)["kind"] = "crate";
    const auto errors = check(doc.dump());
    ASSERT_EQ(errors.size(), 1u) << listing(errors);
    EXPECT_EQ(errors[0].place, "/levels/0/items/1/kind");
}

TEST(LevelValidation, ParsedLevelCarriesEveryField) {
    json doc = baseDocument();
    config(doc)["windforce"] = json::array({0.3, 0, -0.1});
    config(doc)["particles"] = "Leaf";
    item(doc, 0)["color"] = "#ff8000";
    item(doc, 0)["size"][0] = 1.4;
    // Mild enough to be accepted: 0.1 × 2 × 2 = 0.4 m/s². With the table cut to 1.4 it reaches 0.7
    // + 0.1 = 0.8 to either side.
    item(doc, 0)["Moveing"] = json::parse(R"({"Width": 0.2, "Speed": 2})");
    item(doc, 3)["kind"] = "redCan";
    item(doc, 6)["kind"] = "greenCan";
    level(doc)["items"].push_back(json::parse(
        R"({"kind": "cardboard", "name": "shield", "position": [0.45, 1.4, -0.05], "CardBoard": {"cardNo": 2}})"));
    // The six cans, red and green included, plus the 2 from "cardNo" make 8. That `items` also has
    // eight entries is chance: the table, six cans and one cardboard.
    config(doc)["cannum"] = 8;
    config(doc)["numOfBalls"] = 7;
    const LevelList list = LevelLibrary::parseList("factoryLevels", doc.dump(), kFile);
    ASSERT_EQ(list.levels.size(), 1u);
    const LevelTemplate& t = list.levels[0];
    EXPECT_EQ(t.config.cannum, 8);
    EXPECT_EQ(t.config.ballsGiven(), 7);
    EXPECT_EQ(t.config.windforce, (Vec3{0.3f, 0.0f, -0.1f}));
    EXPECT_EQ(t.config.particles, ParticlesSample::Leaf);
    EXPECT_EQ(t.config.environment, EnvironmentSample::Factory);
    // Stops the test before the fixed indices below could run past the end.
    ASSERT_EQ(t.items.size(), 8u);
    const PlacedItem& stand = t.items[0];
    ASSERT_TRUE(stand.mover.has_value());
    EXPECT_EQ(moverName(*stand.mover), "Moveing");
    // std::get throws when the mover is of another type, so the name is checked first.
    EXPECT_FLOAT_EQ(std::get<MoveingParams>(*stand.mover).Width, 0.2f);
    ASSERT_TRUE(stand.color.has_value());
    EXPECT_FLOAT_EQ(stand.color->r, 1.0f);
    // The hex pair 80 is 128, and colour parts are scaled from 0 to 255 down to 0 to 1, which
    // gives about 0.502.
    EXPECT_NEAR(stand.color->g, 128.0f / 255.0f, 1e-6);
    // The document sets no tag or size on these items, so the values here are the defaults of each
    // kind: "Untagged" for a stand, "tincan" and 0.24 by 0.30 for a can.
    EXPECT_EQ(stand.tag, "Untagged");
    EXPECT_EQ(t.items[1].tag, "tincan");
    EXPECT_EQ(t.items[1].size, (Vec3{0.24f, 0.30f, 0.24f}));
    ASSERT_TRUE(t.items[3].canRed.has_value());  // the component's defaults
    EXPECT_FLOAT_EQ(t.items[3].canRed->explosionRadius, 0.9f);
    EXPECT_EQ(t.items[6].kind, ItemKind::GreenCan);
    EXPECT_EQ(t.items[7].name, "shield");
    EXPECT_EQ(t.items[7].tag, "CardBoard");
    ASSERT_TRUE(t.items[7].cardBoard.has_value());
    EXPECT_EQ(t.items[7].cardBoard->cardNo, 2);
}

}  // namespace
}  // namespace game::content
