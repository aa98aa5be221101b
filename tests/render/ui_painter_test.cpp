/*
 * Draws small interface scenes through a GL painter over a black background, then reads pixels
 * back to check fills, clips, shapes and text. Most tests hand a drawing callback to paint, get a
 * 200 by 200 frame in return and probe it at fixed points, with y counted from the bottom. Text is
 * judged by the bounding box of its lit pixels rather than by single glyphs, which leaves room for
 * different fonts. The measuring test opens and closes an interface frame by hand instead, because
 * it needs sizes and no picture.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/render/gl_test_context.h"

namespace engine::testing {
namespace {

constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kBlue{0.0f, 0.0f, 1.0f, 1.0f};

// Both sky colours are zero, so the background stays below the threshold of lit() and a bright
// pixel can be put down to the painter.
RenderScene blackScene() {
    RenderScene scene;
    scene.sky.top = glm::vec3(0.0f);
    scene.sky.bottom = glm::vec3(0.0f);
    return scene;
}

// One bright channel is enough, so pure red or pure blue counts. A value of exactly 128 is still
// dark.
bool lit(const Rgba8& c) { return c.r > 128 || c.g > 128 || c.b > 128; }

// The box starts inverted, min huge and max at -1, so the first lit pixel replaces both. With a
// count of 0 it stays inverted; check count before using it.
struct Ink {
    int count = 0;
    glm::vec2 mean{0.0f};
    glm::ivec2 min{1 << 30};
    glm::ivec2 max{-1};
};

// Both ends of the box are inclusive: a single lit pixel at (5, 7) gives min and max of (5, 7).
Ink inkOf(const Image& frame) {
    Ink ink;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (!lit(frame.at(x, y))) continue;
            ++ink.count;
            ink.mean += glm::vec2(x, y);
            ink.min = glm::min(ink.min, glm::ivec2(x, y));
            ink.max = glm::max(ink.max, glm::ivec2(x, y));
        }
    }
    // Without the guard an all-dark frame would divide by zero.
    if (ink.count > 0) ink.mean /= static_cast<float>(ink.count);
    return ink;
}

class UiPainterTest : public GlTest {
public:
    // The pixel positions in these tests are written for this size and must change with it.
    UiPainterTest() : GlTest({200, 200}) {}

protected:
    // An empty function is allowed: the inspector test passes {} to get a frame without drawing of
    // its own.
    Image paint(const std::function<void(UiPainter&)>& draw) { return gl->drawFrame(blackScene(), draw); }
};

// ---- fills ----

struct ImageFillCase {
    const char* name;
    FillMethod method;
    // Has no effect with FillMethod::None: the Whole case passes 0 and still expects the full
    // image.
    float amount;
    FillOrigin origin;
    std::vector<glm::ivec2> shown;  // pixels from the bottom left
    std::vector<glm::ivec2> hidden;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of raw
// bytes.
void PrintTo(const ImageFillCase& c, std::ostream* os) { *os << c.name; }

class UiImageFillTest : public UiPainterTest, public ::testing::WithParamInterface<ImageFillCase> {};

TEST_P(UiImageFillTest, DrawsTheFilledShareOnScreen) {
    const ImageFillCase& c = GetParam();
    const Image frame = paint([&](UiPainter& ui) {
        UiImage image;
        image.colour = kWhite;
        image.fill = c.method;
        image.fillAmount = c.amount;
        image.fillOrigin = c.origin;
        // The rect spans 20 to 180 on both axes, so half fills end at 100: from the left, x = 30
        // is lit and x = 150 dark. A clockwise quarter from the top covers the upper right, where
        // (150, 150) lies.
        ui.image({20, 20, 160, 160}, image);
    });
    for (const glm::ivec2 p : c.shown) EXPECT_TRUE(lit(frame.at(p.x, p.y))) << p.x << "," << p.y;
    for (const glm::ivec2 p : c.hidden) EXPECT_FALSE(lit(frame.at(p.x, p.y))) << p.x << "," << p.y;
}

// The case name becomes part of the test name, so it must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Fills, UiImageFillTest,
    ::testing::Values(ImageFillCase{"Whole", FillMethod::None, 0.0f, FillOrigin::Left, {{25, 25}, {175, 175}}, {{10, 10}}},
                      ImageFillCase{"HalfFromLeft", FillMethod::Horizontal, 0.5f, FillOrigin::Left, {{30, 100}}, {{150, 100}}},
                      ImageFillCase{"HalfFromTop", FillMethod::Vertical, 0.5f, FillOrigin::Top, {{100, 170}}, {{100, 30}}},
                      ImageFillCase{"QuarterClockwiseFromTop", FillMethod::Radial, 0.25f, FillOrigin::Top,
                                    {{150, 150}}, {{50, 150}, {150, 50}, {50, 50}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiPainterTest, TexturedImagesKeepTheirBottomAtTheBottom) {
    const Image frame = paint([](UiPainter& ui) {
        UiImage image;
        image.texture.kind = TextureKind::Gradient;
        image.texture.primary = kRed;   // bottom
        image.texture.secondary = kBlue;
        ui.image({0, 0, 200, 200}, image);
    });
    // Sampled close to the edges, where the blend is almost pure; a vertically flipped texture
    // would swap the two colours.
    const Rgba8 bottom = frame.at(100, 5);
    const Rgba8 top = frame.at(100, 194);
    EXPECT_GT(bottom.r, 200);
    EXPECT_LT(bottom.b, 50);
    EXPECT_GT(top.b, 200);
    EXPECT_LT(top.r, 50);
}

TEST_F(UiPainterTest, ClipsNestAndUnbalancedPopsAreHarmless) {
    const Image frame = paint([](UiPainter& ui) {
        ui.pushClip({0, 0, 100, 200});
        // Nested clips intersect: only x 0 to 100 with y 100 to 200 remains. (150, 150) lies in
        // this clip alone and (50, 50) in the outer one alone, so both must stay dark.
        ui.pushClip({0, 100, 200, 100});
        ui.rect({0, 0, 200, 200}, kWhite);
        ui.popClip();
        ui.popClip();
        // One pop more than there were pushes.
        ui.popClip();
        ui.pushClip({150, 0, 50, 50});  // left open: the frame still ends cleanly
    });
    EXPECT_TRUE(lit(frame.at(50, 150)));
    EXPECT_FALSE(lit(frame.at(150, 150)));
    EXPECT_FALSE(lit(frame.at(50, 50)));
}

TEST_F(UiPainterTest, ShapesLandWhereTheyAreAsked) {
    const Image frame = paint([](UiPainter& ui) {
        ui.circle({50, 150}, 20, kWhite);
        ui.line({120, 20}, {180, 20}, kWhite, 4);
        ui.rect({120, 120, 60, 60}, kWhite, 30);  // so round it is a circle
    });
    EXPECT_TRUE(lit(frame.at(50, 150)));
    // The circle's position mirrored vertically, which would light up if y ran the wrong way.
    EXPECT_FALSE(lit(frame.at(50, 50)));
    EXPECT_TRUE(lit(frame.at(150, 20)));
    EXPECT_FALSE(lit(frame.at(150, 40)));
    EXPECT_TRUE(lit(frame.at(150, 150)));
    // The rounding of 30 is half the side, leaving a circle around (150, 150). This pixel is 27
    // away on each axis, about 38 in all, and so outside the radius.
    EXPECT_FALSE(lit(frame.at(123, 123))) << "rounded corner";
}

// ---- text ----

struct AlignCase {
    const char* name;
    TextAlign align;
    TextVerticalAlign verticalAlign;
    // Centre of the inked box, not of the rect's edge: a 30 px line at the top of a 180 px box is
    // centred near 1 - 15 / 180 = 0.92.
    glm::vec2 expectedCentre;  // as a share of the rect
};

void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

class UiTextAlignTest : public UiPainterTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(UiTextAlignTest, PlacesTextInsideItsRectAsAligned) {
    const AlignCase& c = GetParam();
    constexpr UiRect kBox{10, 10, 180, 180};
    const Image frame = paint([&](UiPainter& ui) {
        TextStyle style;
        style.size = 30;
        style.align = c.align;
        style.verticalAlign = c.verticalAlign;
        ui.text(kBox, "Hi", style);
    });
    const Ink ink = inkOf(frame);
    ASSERT_GT(ink.count, 20);
    EXPECT_GE(ink.min.x, 10);
    EXPECT_LE(ink.max.x, 190);
    EXPECT_GE(ink.min.y, 10);
    EXPECT_LE(ink.max.y, 190);
    // Dividing both axes by the width works only because the box is square. The tolerance of 0.12
    // is about 21 px.
    const glm::vec2 centre = (glm::vec2(ink.min + ink.max) * 0.5f - glm::vec2(kBox.x, kBox.y)) / kBox.width;
    EXPECT_NEAR(centre.x, c.expectedCentre.x, 0.12f);
    EXPECT_NEAR(centre.y, c.expectedCentre.y, 0.12f);
}

INSTANTIATE_TEST_SUITE_P(
    Alignments, UiTextAlignTest,
    ::testing::Values(AlignCase{"TopLeft", TextAlign::Left, TextVerticalAlign::Top, {0.07f, 0.92f}},
                      AlignCase{"Middle", TextAlign::Centre, TextVerticalAlign::Middle, {0.5f, 0.5f}},
                      AlignCase{"BottomRight", TextAlign::Right, TextVerticalAlign::Bottom, {0.93f, 0.08f}},
                      AlignCase{"MiddleRight", TextAlign::Right, TextVerticalAlign::Middle, {0.93f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiPainterTest, WrappingBreaksLinesAtTheRectWidth) {
    const std::string text = "one two three four five six";
    TextStyle style;
    style.size = 20;
    const Image wrapped = paint([&](UiPainter& ui) { ui.text({20, 0, 100, 200}, text, style); });
    const Ink inkWrapped = inkOf(wrapped);
    EXPECT_GE(inkWrapped.min.x, 20);
    EXPECT_LE(inkWrapped.max.x, 120);
    // More than 40 px of ink at size 20 takes at least three lines.
    EXPECT_GT(inkWrapped.max.y - inkWrapped.min.y, 2 * style.size);

    style.wrap = false;
    const Image single = paint([&](UiPainter& ui) { ui.text({20, 0, 100, 200}, text, style); });
    const Ink inkSingle = inkOf(single);
    EXPECT_LT(inkSingle.max.y - inkSingle.min.y, 1.2f * style.size);
    // Unwrapped text runs past the 100 px rect instead of being cut off at its edge.
    EXPECT_GT(inkSingle.max.x - inkSingle.min.x, 100);
}

TEST_F(UiPainterTest, MeasuresLinesAsTheyWillBeDrawn) {
    gl->ui->beginFrame();
    UiPainter& ui = gl->ui->painter();
    const glm::vec2 one = ui.measureText("Hello", 30, false);
    const glm::vec2 two = ui.measureText("Hello\nHello", 30, false);
    const glm::vec2 bold = ui.measureText("Hello", 30, true);
    const glm::vec2 bigger = ui.measureText("Hello", 60, false);
    // One and a half words of room holds one "Hello" per line, so three lines of 30 give a height
    // of 90 and the width is that of a single word.
    const glm::vec2 wrapped = ui.measureText("Hello Hello Hello", 30, false, one.x * 1.5f);
    gl->ui->endFrame();
    EXPECT_EQ(one.y, 30.0f);
    EXPECT_EQ(two, glm::vec2(one.x, 60.0f));
    EXPECT_GT(bigger.x, one.x * 1.8f);
    if (!gl->ui->usesBuiltInFont()) {
        EXPECT_GT(bold.x, one.x);
    }
    EXPECT_EQ(wrapped.y, 90.0f);
    EXPECT_NEAR(wrapped.x, one.x, 0.5f);
}

TEST_F(UiPainterTest, TheInspectorRunsInsideEachUiFrameOverTheGame) {
    int calls = 0;
    gl->ui->setInspector([&] { ++calls; });
    paint({});
    paint({});
    EXPECT_EQ(calls, 2);
    // An empty function removes the inspector. The old one captured the local counter by reference
    // and must not run once this test has returned.
    gl->ui->setInspector({});
    paint({});
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace engine::testing
