/*
 * Feeds mouse and touch input to a pointer translator and compares the events it appends to a
 * vector with an expected list. Mouse positions arrive in window units and touches as fractions of
 * the window, both with y running down from the top; events come out in window units with y
 * running up from the bottom. One pointer at a time owns the stream, from its Down to its Up, and
 * input from others in between is dropped.
 */
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/pointer_translator.h"

namespace engine {

// Sits in engine, outside the unnamed namespace, because GoogleTest finds it by argument-dependent
// lookup in the namespace of PointerEvent. The names are indexed by the enum's value, so their
// order must follow PointerKind.
void PrintTo(const PointerEvent& e, std::ostream* os) {
    const char* kinds[] = {"Down", "Move", "Up"};
    *os << kinds[static_cast<int>(e.kind)] << "(" << e.x << "," << e.y << ")";
}

namespace {

struct PointerCase {
    const char* name;
    std::function<void(PointerTranslator&)> input;  // window 100 x 200
    std::vector<PointerEvent> expected;
};

void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.name; }

class PointerTranslatorTest : public ::testing::TestWithParam<PointerCase> {};

TEST_P(PointerTranslatorTest, MakesOneFingerWithTheOriginAtTheBottomLeft) {
    std::vector<PointerEvent> out;
    // The translator writes into out, which is declared first and so outlives it.
    PointerTranslator translator(out);
    translator.setWindowSize({100.0f, 200.0f});
    GetParam().input(translator);
    EXPECT_EQ(out, GetParam().expected);
}

using K = PointerKind;

INSTANTIATE_TEST_SUITE_P(
    Inputs, PointerTranslatorTest,
    ::testing::Values(
        PointerCase{"MouseDrag",
                    [](PointerTranslator& t) {
                        // The height of 200 flips y: 20 from the top becomes 200 - 20 = 180, and
                        // 30 becomes 170.
                        t.mouseButton(true, true, {10, 20});
                        t.mouseMoved({15, 30});
                        t.mouseButton(false, true, {15, 30});
                    },
                    {{K::Down, 10, 180}, {K::Move, 15, 170}, {K::Up, 15, 170}}},
        PointerCase{"HoverIsNotAFinger",
                    [](PointerTranslator& t) {
                        // With no button down a move is no drag, and a release without its press
                        // yields no Up.
                        t.mouseMoved({15, 30});
                        t.mouseButton(false, true, {15, 30});
                    },
                    {}},
        PointerCase{"OtherButtonsDoNothing",
                    [](PointerTranslator& t) {
                        // The second argument is false here and true for the drags; such a press
                        // starts nothing, so the move after it counts as hovering.
                        t.mouseButton(true, false, {10, 20});
                        t.mouseMoved({15, 30});
                        t.mouseButton(false, false, {15, 30});
                    },
                    {}},
        PointerCase{"TouchInPixels",
                    [](PointerTranslator& t) {
                        // Fractions are scaled by the window, then y is flipped: 0.5 * 100 = 50
                        // and 200 - 0.25 * 200 = 150. The move to 0.625 gives 62.5, so positions
                        // are not rounded to whole pixels.
                        t.fingerDown(7, {0.5f, 0.25f});
                        t.fingerMoved(7, {0.625f, 0.5f});
                        t.fingerUp(7, {0.625f, 0.5f});
                    },
                    {{K::Down, 50, 150}, {K::Move, 62.5f, 100}, {K::Up, 62.5f, 100}}},
        PointerCase{"SecondFingerIsIgnored",
                    [](PointerTranslator& t) {
                        t.fingerDown(1, {0.1f, 0.5f});
                        // Arrives while finger 1 is still down, so its whole life passes without
                        // an event and without moving finger 1.
                        t.fingerDown(2, {0.9f, 0.5f});
                        t.fingerMoved(2, {0.8f, 0.5f});
                        t.fingerUp(2, {0.8f, 0.5f});
                        t.fingerUp(1, {0.1f, 0.5f});
                    },
                    {{K::Down, 10, 100}, {K::Up, 10, 100}}},
        PointerCase{"MouseDoesNotEndATouch",
                    [](PointerTranslator& t) {
                        t.fingerDown(1, {0.1f, 0.5f});
                        t.mouseButton(true, true, {50, 50});
                        t.mouseButton(false, true, {50, 50});
                        // The finger lifts at a new place with no move before it: Up carries its
                        // own position, 0.2 * 100 = 20.
                        t.fingerUp(1, {0.2f, 0.5f});
                    },
                    {{K::Down, 10, 100}, {K::Up, 20, 100}}},
        PointerCase{"FocusLossLiftsTheFingerWhereItWas",
                    [](PointerTranslator& t) {
                        t.mouseButton(true, true, {10, 20});
                        t.mouseMoved({30, 40});
                        // The Up comes at the last known point, (30, 160). After that nothing is
                        // held, so the second cancel and the late button release add nothing.
                        t.cancel();
                        t.cancel();
                        t.mouseButton(false, true, {30, 40});
                    },
                    {{K::Down, 10, 180}, {K::Move, 30, 160}, {K::Up, 30, 160}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PointerTranslatorResizeTest, FollowsTheWindowHeight) {
    std::vector<PointerEvent> out;
    PointerTranslator translator(out);
    translator.setWindowSize({100.0f, 200.0f});
    translator.mouseButton(true, true, {0, 0});
    translator.setWindowSize({100.0f, 400.0f});
    // Same point as the press, but the height in force at the time of each event counts: y is 200
    // for the Down and 400 for the Up.
    translator.mouseButton(false, true, {0, 0});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].y, 200.0f);
    EXPECT_EQ(out[1].y, 400.0f);
}

}  // namespace
}  // namespace engine
