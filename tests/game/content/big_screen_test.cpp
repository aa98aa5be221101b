// A screen big enough to have its parts built side by side comes out as if built in turn: the
// widgets in the order written, the faults in the order of the places that have them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/content/screen_library.h"
#include "game/scenes/screen_types.h"

namespace {

using game::content::ContentError;
using game::content::ScreenLibrary;

ScreenLibrary::Names bigScreenNames() {
    ScreenLibrary::Names n;
    n.catalogue = &ScreenComponentTypes();
    return n;
}

// Part i holds (i + 1) * 8 plain widgets, so the later parts are the bigger ones, built first; part
// i's own colour is unknown when it is faulty, and so is its last widget's.
std::string bigScreen(int parts, const std::vector<int>& faulty) {
    const auto isFaulty = [&](int i) {
        for (int f : faulty)
            if (f == i) return true;
        return false;
    };
    std::string children;
    for (int i = 0; i < parts; ++i) {
        const int inside = (i + 1) * 8;
        std::string grandchildren;
        for (int k = 0; k < inside; ++k) {
            const bool bad = isFaulty(i) && k + 1 == inside;
            grandchildren += std::string(k ? "," : "") + R"({"name": "W)" + std::to_string(k) +
                             R"(", "kind": "image", "colour": ")" + (bad ? "nope" : "red") + "\"}";
        }
        children += std::string(i ? "," : "") + R"({"name": "Part)" + std::to_string(i) + R"(", "colour": ")" +
                    (isFaulty(i) ? "nope" : "red") + R"(", "children": [)" + grandchildren + "]}";
    }
    return R"({"colours": {"red": [1, 0, 0]}, "screens": {"big": {"children": [)" + children + "]}}}";
}

TEST(BigScreen, WidgetsComeInTheOrderWritten) {
    const auto library = ScreenLibrary::Parse({{"big.json", bigScreen(6, {})}}, bigScreenNames());
    const auto& screen = library.get("big");
    ASSERT_EQ(screen.children.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        const auto& part = screen.children[i];
        EXPECT_EQ(part.name, "Part" + std::to_string(i));
        EXPECT_EQ(part.place, "/screens/big/children/" + std::to_string(i));
        ASSERT_EQ(part.children.size(), (i + 1) * 8);
        EXPECT_EQ(part.children.back().name, "W" + std::to_string(part.children.size() - 1));
    }
}

TEST(BigScreen, FaultsComeInTheOrderOfTheirPlaces) {
    const struct {
        const char* what;
        std::vector<int> faulty;
    } cases[] = {
        {"every part", {0, 1, 2, 3, 4, 5}},
        {"the biggest and the smallest", {0, 5}},
        {"the small ones only", {3, 4, 5}},
    };
    for (const auto& c : cases) {
        const auto errors = ScreenLibrary::Check({{"big.json", bigScreen(6, c.faulty)}}, bigScreenNames());
        std::vector<std::string> want;
        for (int i : c.faulty) {
            const std::string part = "/screens/big/children/" + std::to_string(i);
            want.push_back(part + "/colour");
            want.push_back(part + "/children/" + std::to_string((i + 1) * 8 - 1) + "/colour");
        }
        std::vector<std::string> got;
        for (const ContentError& e : errors) got.push_back(e.place);
        EXPECT_EQ(got, want) << c.what;
    }
}

}  // namespace
