// The shipped level lists, the lookup by environment and level number, and loading a folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "game/content/level_geometry.h"
#include "game/content/level_library.h"

namespace game::content {
namespace {

namespace fs = std::filesystem;

// The function-local static is loaded on the first call and then shared by the tests, so pointers
// and references into it stay valid until the program ends. The lookup tests rely on that when
// they compare addresses. If loading throws, nothing is kept and the next call tries again.
const LevelLibrary& shipped() {
    static const LevelLibrary library = LevelLibrary::loadDefault();
    return library;
}

TEST(ShippedLevels, EveryListLoadsWithoutComplaint) {
    const LevelLibrary& library = shipped();
    // Comparing the sizes catches a list that was dropped; the warnings are turned into failures
    // one by one so that each is shown in full.
    EXPECT_EQ(library.lists().size(), LevelLibrary::listNames().size());
    for (const auto& warning : library.warnings()) ADD_FAILURE() << warning.message();
}

TEST(ShippedLevels, ListsAreLongEnough) {
    const std::pair<const char*, std::size_t> minimums[] = {
        {"factoryLevels", 30},    {"shipyardLevels", 15},   {"trainLevels", 15},
        {"beachLevels", 15},      {"timerModeLevels", 10},  {"randomModeLevels", 10},
        {"dangerModeLevels", 10}, {"dailyRewardLevels", 10},
    };
    for (const auto& [name, minimum] : minimums) {
        // An unknown name gives a null pointer, so the check must stop the test before the list is
        // read.
        const LevelList* list = shipped().list(name);
        ASSERT_NE(list, nullptr) << name;
        EXPECT_GE(list->levels.size(), minimum) << name;
    }
    // One tutorial level per tutorial picture.
    ASSERT_NE(shipped().list("tutorialLevels"), nullptr);
    // An exact count, unlike the minimums above: adding a tutorial level must fail here too.
    EXPECT_EQ(shipped().list("tutorialLevels")->levels.size(), 3u);
}

TEST(ShippedLevels, OpeningLevelsAreGenerous) {
    for (const auto& list : shipped().lists()) {
        // The second condition lets a list with fewer than three levels pass through without
        // reading beyond its end.
        for (std::size_t i = 0; i < 3 && i < list.levels.size(); ++i) {
            const LevelTemplate& level = list.levels[i];
            // The bound is one ball, plus one for every three cans rounded up, plus one more. Six
            // cans give 1 + 8 / 3 + 1 = 4 balls; seven give 1 + 9 / 3 + 1 = 5, since adding 2
            // before the integer division rounds up.
            EXPECT_GE(level.config.ballsGiven(), 1 + (level.config.cannum + 2) / 3 + 1)
                << list.name << " " << level.name;
        }
    }
}

TEST(ShippedLevels, MainListsBringInEveryKindOfChallenge) {
    for (const char* name : {"factoryLevels", "shipyardLevels", "trainLevels", "beachLevels"}) {
        // The pointer is followed without a check, so these four names must exist in the library.
        const LevelList& list = *shipped().list(name);
        std::set<ItemKind> kinds;
        bool wind = false;
        bool moving = false;
        for (const auto& level : list.levels) {
            // Only the sideways part of the wind counts here; a list whose wind blows purely along
            // another axis would fail.
            wind = wind || level.config.windforce.x != 0.0f;
            for (const auto& item : level.items) {
                kinds.insert(item.kind);
                moving = moving || item.mover.has_value();
            }
        }
        // Kinds are gathered over the whole list, so each of these must turn up in at least one
        // level, not in every level.
        for (ItemKind kind : {ItemKind::RedCan, ItemKind::GreenCan, ItemKind::CardBoard,
                              ItemKind::Boss}) {
            EXPECT_TRUE(kinds.count(kind)) << name << " has no " << kindName(kind);
        }
        EXPECT_TRUE(kinds.count(ItemKind::Parachute) || kinds.count(ItemKind::TargetBoard))
            << name << " has nothing to hit in the air";
        EXPECT_TRUE(wind) << name << " never has wind";
        EXPECT_TRUE(moving) << name << " never moves";
        // The first level is the easiest of its list.
        const int first = list.levels.front().config.cannum;
        // `most` runs over the first level as well, so the strict comparison below fails when all
        // levels have the same number of cans.
        int most = 0;
        for (const auto& level : list.levels) most = std::max(most, level.config.cannum);
        EXPECT_LT(first, most) << name;
        // All items count towards this limit, stands and props included, not only the targets.
        EXPECT_TRUE(list.levels.front().items.size() < 8) << name;
    }
}

TEST(ShippedLevels, MixedModesChangeScenery) {
    for (const char* name : {"randomModeLevels", "dangerModeLevels", "dailyRewardLevels"}) {
        std::set<EnvironmentSample> sceneries;
        for (const auto& level : shipped().list(name)->levels) {
            sceneries.insert(level.config.environment);
        }
        // The set drops repeats, so this asks for exactly three different sceneries however many
        // levels the list has.
        EXPECT_EQ(sceneries.size(), 3u) << name;
    }
}

TEST(LevelLookup, EnvironmentsFindTheirLists) {
    // "Train" and "FantasyMode" both lead to the same list, so the table has more environments
    // than distinct lists.
    const std::pair<const char*, const char*> table[] = {
        {"Factory", "factoryLevels"},         {"Shipyard", "shipyardLevels"},
        {"Train", "trainLevels"},             {"FantasyMode", "trainLevels"},
        {"Beach", "beachLevels"},             {"TimerMode", "timerModeLevels"},
        {"RandomMode", "randomModeLevels"},   {"DangerMode", "dangerModeLevels"},
        {"DailyReward", "dailyRewardLevels"}, {"Tutorial", "tutorialLevels"},
    };
    for (const auto& [environment, list] : table) {
        ASSERT_NE(shipped().listForEnvironment(environment), nullptr) << environment;
        EXPECT_EQ(shipped().listForEnvironment(environment)->name, list) << environment;
    }
    // Names are compared exactly; a name no mode has builds nothing.
    for (const char* unknown : {"factory", "Fantasy", "", "LevelManagerForFactory"}) {
        EXPECT_EQ(shipped().templateFor(unknown, 0), nullptr) << unknown;
    }
}

TEST(LevelLookup, LevelNumberWrapsByTheListLength) {
    const auto& levels = shipped().list("shipyardLevels")->levels;
    const long long n = static_cast<long long>(levels.size());
    // `n` is the list length, so the number n starts again at the first level and n + 3 reaches
    // index 3. The number -1 counts back from the end to the last level. The rows with indices up
    // to 3 need a list of at least four levels.
    const std::pair<long long, std::size_t> table[] = {
        {0, 0}, {1, 1}, {n - 1, levels.size() - 1}, {n, 0}, {n + 3, 3}, {5 * n + 2, 2},
        {-1, levels.size() - 1},
    };
    for (const auto& [number, index] : table) {
        // Addresses are compared, not contents: the lookup must return the element stored in the
        // library, not a copy of it.
        EXPECT_EQ(shipped().templateFor("Shipyard", number), &levels[index]) << number;
    }
    // Each mode wraps by its own list: the same number lands elsewhere in a shorter list.
    const auto& timer = shipped().list("timerModeLevels")->levels;
    // With lengths of 15 and 10, for example, number 15 would give index 0 in the shipyard list
    // and index 5 in the timer list.
    EXPECT_EQ(shipped().templateFor("TimerMode", n), &timer[levels.size() % timer.size()]);
}

TEST(LevelLookup, WrapIndex) {
    EXPECT_EQ(LevelLibrary::wrapIndex(40, 40), 0u);
    EXPECT_EQ(LevelLibrary::wrapIndex(41, 40), 1u);
    EXPECT_EQ(LevelLibrary::wrapIndex(7, 1), 0u);
    // A plain C++ remainder would be negative here: -41 % 40 is -1. The wrapped index must lie
    // within 0 to 39, and -1 + 40 gives 39.
    EXPECT_EQ(LevelLibrary::wrapIndex(-41, 40), 39u);
}

// A folder of level files to load, removed afterwards.
class LevelFolder : public testing::Test {
protected:
    // Every test starts from a full copy of the shipped lists and then spoils only what it is
    // about, so any other complaint from the loader would be a surprise.
    void SetUp() override {
        // The test's name is part of the folder name, which keeps the tests of this fixture out of
        // each other's folders.
        dir_ = fs::temp_directory_path() /
               ("tintoss_levels_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was broken off can leave its folder behind, and copy_file without options
        // refuses to overwrite a file that exists.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (auto name : LevelLibrary::listNames()) {
            fs::copy_file(LevelLibrary::defaultDirectory() / (std::string(name) + ".json"),
                          dir_ / (std::string(name) + ".json"));
        }
    }
    // remove_all accepts a path that is already gone, which matters for the test that deletes the
    // folder itself.
    void TearDown() override { fs::remove_all(dir_); }

    // An existing file is replaced, not extended. The stream is a temporary, so it is flushed and
    // closed at the end of the statement, before any loading starts.
    void write(const std::string& file, const std::string& text) {
        std::ofstream(dir_ / file) << text;
    }

    // Gives the loader's message, or an empty text when the folder loaded. Only LevelContentError
    // is caught; any other exception leaves this function and fails the test.
    std::string loadError() {
        try {
            LevelLibrary::loadDirectory(dir_);
        } catch (const LevelContentError& e) {
            return e.what();
        }
        return "";
    }

    fs::path dir_;
};

TEST_F(LevelFolder, CopyOfTheShippedListsLoads) {
    EXPECT_EQ(loadError(), "");
    EXPECT_EQ(LevelLibrary::loadDirectory(dir_).templateCount(), shipped().templateCount());
}

TEST_F(LevelFolder, MissingListIsNamed) {
    fs::remove(dir_ / "beachLevels.json");
    const std::string error = loadError();
    // The place reads "(file)" because the fault concerns the file as a whole and there is no
    // position inside it to name.
    EXPECT_NE(error.find((dir_ / "beachLevels.json").string() + ": (file): cannot be read"),
              std::string::npos)
        << error;
}

TEST_F(LevelFolder, StrayFileIsNamed) {
    // A misspelt list name would otherwise be ignored while the real one stays old.
    write("factorylevels.json", "{\"levels\": []}");
    const std::string error = loadError();
    EXPECT_NE(error.find("factorylevels.json: (file): is not a level list the game knows"),
              std::string::npos)
        << error;
}

TEST_F(LevelFolder, BrokenListNamesItsFileAndPlace) {
    // The count of one target matches the single can, so that is not at fault. The can's centre is
    // at height 2 with no stand in the level, which leaves it without support.
    write("trainLevels.json", R"({"levels": [{"name": "x", "LevelConfig": {"cannum": 1,
        "numOfBalls": 5, "environment": "Train", "particles": "Leaf"},
        "items": [{"kind": "can", "position": [0, 2, 0]}]}]})");
    const std::string error = loadError();
    EXPECT_NE(error.find((dir_ / "trainLevels.json").string() +
                         ": /levels/0/items/0/position: a \"can\" floats in the air"),
              std::string::npos)
        << error;
    // The other lists in the folder are intact, so the message must not mention them.
    EXPECT_EQ(error.find("factoryLevels"), std::string::npos) << error;
}

// The lists are read side by side; their faults still come in list order, a missing one in its place.
TEST_F(LevelFolder, FaultsOfSeveralListsComeInListOrder) {
    const auto& names = LevelLibrary::listNames();
    // At least four names guarantee that index 0 and index 2 are both spoilt, so one malformed
    // file and one missing file are always in play.
    ASSERT_GE(names.size(), 4u);
    std::vector<std::string> expected;
    // Every second list is spoilt, with index 2 deleted and the others given a number where an
    // array belongs. Good lists stay in between, and `expected` is filled in the order of
    // listNames.
    for (std::size_t i = 0; i < names.size(); i += 2) {
        const std::string file = std::string(names[i]) + ".json";
        if (i == 2) {
            fs::remove(dir_ / file);
        } else {
            write(file, "{\"levels\": 3}");
        }
        expected.push_back((dir_ / file).string());
    }
    // Lists read at the same time can finish in a different order on each run, so one correct
    // result would say little.
    for (int run = 0; run < 3; ++run) {
        try {
            LevelLibrary::loadDirectory(dir_);
            FAIL() << "bad lists were accepted";
        } catch (const LevelContentError& e) {
            std::vector<std::string> files;
            for (const auto& error : e.errors()) files.push_back(error.file);
            // Comparing the whole vectors checks the order and also that each spoilt file yields
            // exactly one error.
            EXPECT_EQ(files, expected) << e.what();
        }
    }
}

TEST_F(LevelFolder, MissingFolderIsNamed) {
    fs::remove_all(dir_);
    EXPECT_NE(loadError().find("(directory): is missing"), std::string::npos);
}

// Small levels on a 2.4 m table (top 1.0) to see how the fair-ball estimate groups cans.
LevelTemplate onTable(std::vector<PlacedItem> items) {
    LevelTemplate level;
    // The table goes in first and so is always item 0; the mover test below changes it by that
    // index.
    PlacedItem table;
    table.kind = ItemKind::Stand;
    // Positions are centres: 0.5 plus half of the height 1.0 puts the top at 1.0, which is the
    // `bottom` to give a can standing on it.
    table.position = {0.0f, 0.5f, 0.3f};
    table.size = {2.4f, 1.0f, 0.8f};
    level.items.push_back(table);
    for (auto& item : items) level.items.push_back(item);
    return level;
}

// `bottom` is the height of the can's underside, and half of a 0.30 m can is added to get its
// centre. A bottom of 1 gives y 1.15, and 1.3 is the next can up on top of that one. The tag is
// set apart from the kind, so a plain can may carry "spawnCan".
PlacedItem canAt(float x, float bottom, ItemKind kind = ItemKind::Can, const char* tag = "tincan") {
    PlacedItem can;
    can.kind = kind;
    can.tag = tag;
    can.position = {x, bottom + 0.15f, 0.3f};
    can.size = defaultSize(kind);
    return can;
}

TEST(BallEstimate, GroupsCansThatGoDownTogether) {
    struct Case {
        const char* what;
        std::vector<PlacedItem> items;
        int stacks;
        int total;
    };
    // The totals include one ball to spare. Three cans far apart are three stacks, 3 + 1 = 4,
    // while the row's gaps of 0.01 still make one stack. A stack of three takes one ball, but four
    // cans, in a row or in a tower, take two: 2 + 1 = 3. Cans tagged "spawnCan" form no stack and
    // cost a ball each, again 2 + 1 = 3. The danger can is not a stack either, yet adds one ball.
    const Case cases[] = {
        {"pyramid of three", {canAt(-0.125f, 1), canAt(0.125f, 1), canAt(0, 1.3f)}, 1, 2},
        {"row touching", {canAt(-0.25f, 1), canAt(0, 1), canAt(0.25f, 1), canAt(0.5f, 1)}, 1, 3},
        {"cans spread out", {canAt(-0.8f, 1), canAt(0, 1), canAt(0.8f, 1)}, 3, 4},
        {"tower", {canAt(0, 1), canAt(0, 1.3f), canAt(0, 1.6f), canAt(0, 1.9f)}, 1, 3},
        {"touch cans one ball each",
         {canAt(-0.25f, 1, ItemKind::Can, "spawnCan"), canAt(0.25f, 1, ItemKind::Can, "spawnCan")},
         0, 3},
        {"danger can wants care", {canAt(-0.8f, 1), canAt(0.8f, 1, ItemKind::DangerCan, "DangerCan")},
         1, 3},
    };
    for (const auto& c : cases) {
        const BallEstimate estimate = estimateBalls(onTable(c.items));
        EXPECT_EQ(estimate.stacks, c.stacks) << c.what;
        EXPECT_EQ(estimate.total(), c.total) << c.what << ": " << estimate.explain();
    }
}

TEST(BallEstimate, MovingStandAndBossCostMore) {
    LevelTemplate level = onTable({canAt(0, 1)});
    // On a table at rest this single can would need 2 balls, one to hit it and one to spare; the
    // movement adds a third.
    level.items[0].mover = MoveingParams{0.4f, 1.0f};
    EXPECT_TRUE(estimateBalls(level).movingTargets);
    EXPECT_EQ(estimateBalls(level).total(), 3);

    PlacedItem boss;
    boss.kind = ItemKind::Boss;
    boss.position = {0.0f, 1.55f, 0.3f};
    boss.size = defaultSize(ItemKind::Boss);
    boss.boss = BossLevelScriptParams{5, 1};
    // Five for the boss, from the first value of its parameters, and one to spare make 6.
    EXPECT_EQ(estimateBalls(onTable({boss})).total(), 6);
}

TEST(LevelGeometry, BoundsFollowRotationAndMovers) {
    PlacedItem plank;
    plank.kind = ItemKind::Stand;
    plank.position = {0.0f, 1.0f, 0.0f};
    plank.size = {2.0f, 0.2f, 0.4f};
    plank.rotation = {0.0f, 90.0f, 0.0f};
    // The quarter turn about y swaps the sides: the half length 1.0 now lies along z and the half
    // depth 0.2 along x.
    Box b = restingBounds(plank);
    EXPECT_NEAR(b.max.x, 0.2f, 1e-5);
    EXPECT_NEAR(b.max.z, 1.0f, 1e-5);

    // The rotation is cleared so that the travel is measured along the plank's own length.
    plank.rotation = {};
    plank.mover = MoveingParams{0.6f, 2.0f};
    b = sweptBounds(plank);
    // Width is the full travel from end to end, so each side gains half of it: 1.0 + 0.3 = 1.3.
    EXPECT_NEAR(b.min.x, -1.3f, 1e-5);
    EXPECT_NEAR(b.max.x, 1.3f, 1e-5);
    // This replaces the sliding mover, as an item holds one at a time. The centre at 1.0 then
    // moves 0.2 up and down, and the half height of 0.1 comes on top, which gives 0.7 to 1.3.
    plank.mover = FloatParams{0.4f, 3};
    b = sweptBounds(plank);
    EXPECT_NEAR(b.min.y, 0.7f, 1e-5);
    EXPECT_NEAR(b.max.y, 1.3f, 1e-5);

    // A can turned about y keeps its footprint; laid on its side it is long in x.
    PlacedItem can = canAt(0, 1);
    // A square box turned by 45 degrees would reach about 0.17, but a can is round and must keep
    // its radius of 0.12.
    can.rotation = {0.0f, 45.0f, 0.0f};
    EXPECT_NEAR(restingBounds(can).max.x, 0.12f, 1e-5);
    // Lying down, the can points along x, so half of its height, 0.15, replaces the radius.
    can.rotation = {0.0f, 0.0f, 90.0f};
    EXPECT_NEAR(restingBounds(can).max.x, 0.15f, 1e-5);
}

}  // namespace
}  // namespace game::content
