/*
 * Checks a grid of cells that rubbing uncovers: which cells a rub clears, how many it reports, and
 * how the cells still covered become draw commands.
 */
#include <gtest/gtest.h>

#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "engine/ui/scratch_mask.h"

namespace {

using engine::ui::ScratchMask;

class ScratchMaskTest : public ::testing::Test {
protected:
    ScratchMask& mask(int columns, int rows) {
        auto* m = engine.world().CreateObject("Layer")->AddComponent<ScratchMask>();
        m->Resize(columns, rows);
        return *m;
    }
    engine::Engine engine;
};

TEST_F(ScratchMaskTest, ARubClearsOnlyTheCellsUnderTheFinger) {
    ScratchMask& m = mask(20, 10);
    EXPECT_EQ(m.clearedCells(), 0);
    // Points are fractions of the mask: 0.25 of 20 columns and 0.5 of 10 rows lead to cell (5, 5).
    const int cleared = m.Rub({0.25f, 0.5f}, 0.1f);
    EXPECT_GT(cleared, 0);
    EXPECT_FALSE(m.covered(5, 5)) << "under the finger";
    EXPECT_TRUE(m.covered(15, 5)) << "far from it";
    EXPECT_EQ(m.Rub({0.25f, 0.5f}, 0.1f), 0) << "a cleared cell stays cleared and is not counted again";
    m.Reset();
    EXPECT_TRUE(m.covered(5, 5));
    EXPECT_EQ(m.clearedFraction(), 0.0f);
}

TEST_F(ScratchMaskTest, AFastStrokeLeavesNoGapAndOutsidePointsOrBadValuesClearNothingElse) {
    ScratchMask& m = mask(40, 10);
    m.RubLine({0.0f, 0.5f}, {1.0f, 0.5f}, 0.03f);
    for (int c = 0; c < 40; ++c) EXPECT_FALSE(m.covered(c, 5)) << "column " << c;
    EXPECT_TRUE(m.covered(0, 0));
    const int before = m.clearedCells();
    // A point off the mask, a negative radius and a NaN coordinate must each clear nothing and
    // leave the count alone.
    EXPECT_EQ(m.Rub({5.0f, 5.0f}, 0.05f), 0);
    EXPECT_EQ(m.Rub({0.5f, 0.5f}, -1.0f), 0);
    EXPECT_EQ(m.Rub({std::numeric_limits<float>::quiet_NaN(), 0.5f}, 0.1f), 0);
    EXPECT_EQ(m.clearedCells(), before);
}

TEST_F(ScratchMaskTest, DrawsTheCoveredRunsOfEachRowOnly) {
    ScratchMask& m = mask(10, 2);
    std::vector<engine::ui::UiDrawCommand> out;
    m.AppendDrawCommands({0, 0, 100, 20}, out);
    EXPECT_EQ(out.size(), 2u) << "one run per full row";
    // This clears one cell, column 5 of row 0. Five cells of width 10 remain to its left and four
    // to its right, so the two runs add up to 50 + 40 = 90.
    m.Rub({0.55f, 0.25f}, 0.04f);
    out.clear();
    m.AppendDrawCommands({0, 0, 100, 20}, out);
    ASSERT_EQ(out.size(), 3u) << "the rubbed row splits in two";
    EXPECT_FLOAT_EQ(out[0].rect.width + out[1].rect.width, 90.0f);
}

}  // namespace
