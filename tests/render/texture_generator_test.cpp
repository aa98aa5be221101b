/*
 * Paints textures from descriptions and checks the pixels, either by sampling single points or by
 * measuring where text lands. Most tests start from desc(), change a few fields and pass the
 * result to generateTexture(). Row 0 of an image is v = 0, the bottom, so larger y means higher
 * up. LabelTextTest loads a font and skips when there is none; the other tests paint with a null
 * font. The last tests cover comparing and hashing descriptions and the fixed-capacity label text.
 */
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <glm/common.hpp>

#include "engine/render/texture_generator.h"

namespace engine {
namespace {

// Of the colours desc() uses, only white has any green, which is how inkIn() tells text from its
// background.
constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kBlue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1.0f};

Rgba8 sample(const Image& image, glm::vec2 uv) {
    // Truncates to a pixel, so uv must stay below 1: exactly 1.0 would give x = width, one past
    // the last column. That is why the gradient cases sample at 0.999.
    return image.at(static_cast<int>(uv.x * image.width), static_cast<int>(uv.y * image.height));
}

// Four levels out of 255 absorb rounding, and the small step between a gradient's end colour and
// the pixel sampled near it.
bool near(const Rgba8& a, const Rgba8& b, int tolerance = 4) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

// Leaves the label and seed at their defaults; tests that need them set them afterwards.
TextureDesc desc(TextureKind kind, int repeat = 2, PatternAxis axis = PatternAxis::Vertical) {
    TextureDesc d;
    d.kind = kind;
    d.primary = kRed;
    d.secondary = kBlue;
    d.accent = kWhite;
    d.repeat = repeat;
    d.axis = axis;
    return d;
}

struct PatternCase {
    const char* name;
    TextureDesc desc;
    std::vector<std::pair<glm::vec2, glm::vec4>> samples;  // uv and the colour there
};

void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name; }

class TexturePatternTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(TexturePatternTest, PaintsTheDescribedColoursWhereTheyBelong) {
    const Image image = generateTexture(GetParam().desc, nullptr);
    const glm::ivec2 size = textureSizeFor(GetParam().desc);
    // Sampling scales uv by the image's own size, so a wrong size could go unnoticed in the
    // colours; it is checked first.
    ASSERT_EQ(image.width, size.x);
    ASSERT_EQ(image.height, size.y);
    for (const auto& [uv, colour] : GetParam().samples) {
        const Rgba8 got = sample(image, uv);
        EXPECT_TRUE(near(got, toRgba8(colour))) << "at " << uv.x << "," << uv.y << ": " << int(got.r) << ","
                                                << int(got.g) << "," << int(got.b);
    }
}

// With repeat 2, stripes make four bands of 0.25: red, blue, red, blue, so v = 0.35 is blue and
// 0.6 is red. The checker samples sit in the middle of its four squares. The label runs from a
// blue rim at 0.04 through a white line at 0.12 to the red field at 0.5, and the same rim is
// expected at the top.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TexturePatternTest,
    ::testing::Values(
        PatternCase{"None", desc(TextureKind::None), {{{0.5f, 0.5f}, kWhite}}},
        PatternCase{"BandsGoUp",
                    desc(TextureKind::Stripes),
                    {{{0.5f, 0.1f}, kRed}, {{0.9f, 0.1f}, kRed}, {{0.5f, 0.35f}, kBlue}, {{0.5f, 0.6f}, kRed},
                     {{0.5f, 0.85f}, kBlue}}},
        PatternCase{"StripesGoAcross",
                    desc(TextureKind::Stripes, 2, PatternAxis::Horizontal),
                    {{{0.1f, 0.5f}, kRed}, {{0.1f, 0.9f}, kRed}, {{0.35f, 0.5f}, kBlue}, {{0.85f, 0.5f}, kBlue}}},
        PatternCase{"Checker",
                    desc(TextureKind::Checker),
                    {{{0.25f, 0.25f}, kRed}, {{0.75f, 0.25f}, kBlue}, {{0.25f, 0.75f}, kBlue}, {{0.75f, 0.75f}, kRed}}},
        PatternCase{"GradientBottomToTop",
                    desc(TextureKind::Gradient),
                    {{{0.5f, 0.0f}, kRed}, {{0.5f, 0.999f}, kBlue}, {{0.0f, 0.5f}, (kRed + kBlue) * 0.5f}}},
        PatternCase{"GradientLeftToRight",
                    desc(TextureKind::Gradient, 2, PatternAxis::Horizontal),
                    {{{0.0f, 0.5f}, kRed}, {{0.999f, 0.5f}, kBlue}}},
        PatternCase{"LabelColours",
                    desc(TextureKind::Label),
                    {{{0.5f, 0.04f}, kBlue}, {{0.5f, 0.96f}, kBlue}, {{0.5f, 0.12f}, kWhite}, {{0.5f, 0.5f}, kRed}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct Ink {
    int count = 0;
    glm::vec2 mean{0.0f};
    // Starts far too high, as max starts too low, so the first ink pixel replaces both. With a
    // count of 0 neither means anything, so tests that use them should check the count first.
    glm::ivec2 min{1 << 30};
    glm::ivec2 max{-1};
};

// Text pixels (near the accent colour) in the given u range, between the rims.
Ink inkIn(const Image& image, float u0, float u1) {
    Ink ink;
    // Keeps to the middle three fifths, rows 20 to 79 of 100, because the white lines near the
    // rims would otherwise count as ink.
    for (int y = image.height / 5; y < image.height * 4 / 5; ++y) {
        // The end column is excluded, so the ranges 0 to 0.5 and 0.5 to 1 share no pixels.
        for (int x = static_cast<int>(u0 * image.width); x < static_cast<int>(u1 * image.width); ++x) {
            const Rgba8 c = image.at(x, y);
            // The red field and blue rims have no green. Soft letter edges below 200 are left out
            // too.
            if (c.g < 200) continue;
            ++ink.count;
            ink.mean += glm::vec2(x, y);
            ink.min = glm::min(ink.min, glm::ivec2(x, y));
            ink.max = glm::max(ink.max, glm::ivec2(x, y));
        }
    }
    // An image without ink keeps a mean of 0 instead of dividing by zero.
    if (ink.count > 0) ink.mean /= static_cast<float>(ink.count);
    return ink;
}

class LabelTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = LabelFont::load(kLabelFontPath);
        // Skipping in SetUp() keeps the test body from running, so the tests can use the font
        // without checking it.
        if (!font) GTEST_SKIP() << "no label font installed";
    }
    std::unique_ptr<LabelFont> font;
};

// An "L" has its stem on the left and its foot at the bottom: a mirrored or upside-down
// label would move its ink the other way.
TEST_F(LabelTextTest, LettersStandUprightAndUnmirroredInBothCopies) {
    TextureDesc d = desc(TextureKind::Label);
    d.label = "L";
    const Image image = generateTexture(d, font.get());
    // The label is painted twice, once in each half of the width, so each half is measured on its
    // own.
    for (const auto& [u0, u1] : {std::pair{0.0f, 0.5f}, std::pair{0.5f, 1.0f}}) {
        const Ink ink = inkIn(image, u0, u1);
        ASSERT_GT(ink.count, 100);
        // The middle of the letter's bounding box. The stem and foot of an L pull the mean pixel
        // left of it and below it; a mirrored or flipped letter pulls the other way.
        const glm::vec2 middle = glm::vec2(ink.min + ink.max) * 0.5f;
        EXPECT_LT(ink.mean.x, middle.x);
        EXPECT_LT(ink.mean.y, middle.y);
        // The centres expected are 0.25 and 0.75 of the width.
        EXPECT_NEAR(middle.x / image.width, (u0 + u1) * 0.5f, 0.03f) << "centred in its half";
        EXPECT_NEAR(middle.y / image.height, 0.5f, 0.08f);
    }
}

TEST_F(LabelTextTest, LongLabelsShrinkToFitTheirHalf) {
    TextureDesc d = desc(TextureKind::Label);
    // A row of very wide letters, which must be scaled down to stay inside one half.
    d.label = "WWWWWWWWWWWWWWWW";
    const Image image = generateTexture(d, font.get());
    const Ink left = inkIn(image, 0.0f, 0.5f);
    // Ink in column 0 would touch the edge where the texture wraps round.
    EXPECT_GT(left.min.x, 0);
    EXPECT_LT(left.max.x, image.width / 2);
}

TEST(LabelFontTest, MissingFileGivesNoFontAndLabelsStillPaint) {
    // A missing file gives null instead of throwing, and that null is a valid font argument for
    // painting.
    EXPECT_EQ(LabelFont::load("/nonexistent/font.ttf"), nullptr);
    TextureDesc d = desc(TextureKind::Label);
    d.label = "TIN";
    const Image image = generateTexture(d, nullptr);
    EXPECT_EQ(inkIn(image, 0.0f, 1.0f).count, 0) << "no text without a font";
}

TEST(NoiseTextureTest, RepeatableBySeedBoundedByItsColoursAndSeamless) {
    TextureDesc d = desc(TextureKind::Noise, 4);
    // Half of grey is 0.25, or 63.75 out of 255, which is where the lower bound of 63 comes from.
    // Alpha is multiplied by 1 and stays opaque.
    d.primary = kGrey * glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
    d.secondary = kWhite;
    const Image a = generateTexture(d, nullptr);
    EXPECT_EQ(a.rgba, generateTexture(d, nullptr).rgba);
    d.seed = 2;
    // The first image used the default seed, so only the seed differs between the two.
    EXPECT_NE(a.rgba, generateTexture(d, nullptr).rgba);

    int lowest = 255;
    int highest = 0;
    int seam = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            // Both colours are greys, so red alone stands for the brightness.
            lowest = std::min<int>(lowest, a.at(x, y).r);
            highest = std::max<int>(highest, a.at(x, y).r);
        }
        seam = std::max(seam, std::abs(a.at(0, y).r - a.at(a.width - 1, y).r));
        // Here y serves as the column, so this needs an image at least as wide as it is high, and
        // covers every column only when it is square.
        seam = std::max(seam, std::abs(a.at(y, 0).r - a.at(y, a.height - 1).r));
    }
    EXPECT_GE(lowest, 63);
    EXPECT_GT(highest - lowest, 60) << "the noise spans its colours";
    EXPECT_LT(seam, 16) << "opposite edges meet when the texture repeats";
}

// ---- surfaces: crates, plates, wood ----

float brightness(const Image& image, glm::vec2 uv) {
    const Rgba8 c = sample(image, uv);
    // Averages the colour channels and leaves alpha out.
    return (c.r + c.g + c.b) / 3.0f;
}

class SurfaceTextureTest : public ::testing::TestWithParam<TextureKind> {};

// Each surface reads as a raised panel under a light from the top left: its top and left edges
// lighter than its middle, its bottom and right edges darker, whatever colours it is given.
TEST_P(SurfaceTextureTest, EdgesAreBevelledTowardTheLight) {
    TextureDesc d = desc(GetParam(), 4);
    // Primary and secondary are the same grey, so differences in brightness come from the shading
    // and not from the pattern's colours.
    d.primary = kGrey;
    d.secondary = kGrey;
    const Image image = generateTexture(d, nullptr);
    EXPECT_EQ(image.rgba, generateTexture(d, nullptr).rgba) << "the same description paints the same texture";
    // Between the rivets and boards, where only the bevel changes the light.
    const float middle = brightness(image, {0.5f, 0.4f});
    // v = 0.995 is just inside the top edge, while u = 0.3 keeps clear of the corners where two
    // bevels meet. The margin is 10 levels out of 255.
    EXPECT_GT(brightness(image, {0.3f, 0.995f}), middle + 10.0f) << "top edge";
    EXPECT_GT(brightness(image, {0.005f, 0.3f}), middle + 10.0f) << "left edge";
    EXPECT_LT(brightness(image, {0.3f, 0.005f}), middle - 10.0f) << "bottom edge";
    EXPECT_LT(brightness(image, {0.995f, 0.3f}), middle - 10.0f) << "right edge";
}

INSTANTIATE_TEST_SUITE_P(Kinds, SurfaceTextureTest, ::testing::Values(TextureKind::Planks, TextureKind::Plate, TextureKind::Grain),
                         [](const auto& info) {
                             // The parameter is a bare enum value, so its name is spelled out
                             // here. GoogleTest needs unique names: a kind added to the list
                             // without its own case would also be called "Grain" and clash.
                             switch (info.param) {
                                 case TextureKind::Planks: return std::string("Planks");
                                 case TextureKind::Plate: return std::string("Plate");
                                 default: return std::string("Grain");
                             }
                         });

TEST(SurfaceDetailTest, CratesShowTheirBoardsAndPlatesTheirRivets) {
    TextureDesc crate = desc(TextureKind::Planks, 4);
    // One grey for both colours, so a dark gap is shading and not a change of colour.
    crate.primary = crate.secondary = kGrey;
    const Image boards = generateTexture(crate, nullptr);
    // Four boards between frame boards of 0.1: the gaps at 0.1 + 0.2k.
    for (float gap : {0.3f, 0.5f, 0.7f}) {
        // The frame leaves 0.8 for four boards of 0.2 each. Every gap is compared with the middle
        // of the board above it, such as 0.3 with 0.4, and must be at least 20 levels darker.
        EXPECT_LT(brightness(boards, {0.5f, gap}), brightness(boards, {0.5f, gap + 0.1f}) - 20.0f) << gap;
    }
    TextureDesc steel = desc(TextureKind::Plate, 4);
    steel.primary = steel.secondary = kGrey;
    const Image plate = generateTexture(steel, nullptr);
    // A rivet in the top-left corner catches the light on its upper left and not beside it.
    EXPECT_GT(brightness(plate, {0.03f, 0.97f}), brightness(plate, {0.10f, 0.94f}) + 10.0f);
}

TEST_F(LabelTextTest, SignLettersFillTheSignWhateverItsShape) {
    // For a sign, repeat sets how many times wider than high it is: 3 gives an image three squares
    // wide.
    for (int squares : {1, 3}) {
        TextureDesc d = desc(TextureKind::Sign, squares);
        d.label = squares == 1 ? "0" : "SCORE";
        const Image image = generateTexture(d, font.get());
        ASSERT_EQ(image.width, squares * image.height);
        const Ink ink = inkIn(image, 0.0f, 1.0f);
        ASSERT_GT(ink.count, 100) << d.label.view();
        // The text must cover over 70 percent of the width, more than 210 pixels of 300, and that
        // holds for the single "0" as well as for "SCORE".
        EXPECT_GT(ink.max.x - ink.min.x, image.width * 7 / 10) << d.label.view();
        EXPECT_NEAR((ink.max.x + ink.min.x) * 0.5f / image.width, 0.5f, 0.03f) << d.label.view();
    }
}

TEST_F(LabelTextTest, TwoWordsGoOnTwoLinesUnlessOneLineIsClearlyBigger) {
    // Runs of rows with ink in the front copy: one a line of text.
    const auto lines = [&](const char* label) {
        // Counts text lines as runs of inked rows, so the labels tried here need letters without
        // an empty row inside them; a lone "i" would count twice because of its dot.
        TextureDesc d = desc(TextureKind::Label);
        d.label = label;
        const Image image = generateTexture(d, font.get());
        int count = 0;
        bool previous = false;
        // Starts just inside the white line sampled at 0.12, which would otherwise count as a line
        // of text.
        for (int y = image.height * 14 / 100; y < image.height * 86 / 100; ++y) {  // inside the rims' bands
            bool any = false;
            // Looks only at the left half, one copy of the label, and stops at the first ink pixel
            // in the row.
            for (int x = 0; x < image.width / 2 && !any; ++x) any = image.at(x, y).g >= 200;
            // Counts only the step from an empty row to an inked one: empty, ink, ink, empty, ink
            // gives 2.
            if (any && !previous) ++count;
            previous = any;
        }
        return count;
    };
    EXPECT_EQ(lines("+1 BALL"), 2) << "a long pair of words: two lines";
    EXPECT_EQ(lines("TIN"), 1);
    EXPECT_EQ(lines("HIT ME"), 1) << "short words stay on one line";
}

// ---- descriptions ----

TEST(TextureDescTest, EveryFieldTellsDescriptionsApart) {
    const TextureDesc base = desc(TextureKind::Stripes);
    // Each entry moves one field away from its value in base, such as repeat from 2 to 3. A field
    // added to TextureDesc needs an entry here, or leaving it out of the comparison or the hash
    // would go unnoticed.
    const std::vector<std::pair<const char*, void (*)(TextureDesc&)>> changes{
        {"kind", [](TextureDesc& d) { d.kind = TextureKind::Checker; }},
        {"primary", [](TextureDesc& d) { d.primary.g = 0.5f; }},
        {"secondary", [](TextureDesc& d) { d.secondary.a = 0.5f; }},
        {"accent", [](TextureDesc& d) { d.accent.r = 0.5f; }},
        {"label", [](TextureDesc& d) { d.label = "TIN"; }},
        {"repeat", [](TextureDesc& d) { d.repeat = 3; }},
        {"axis", [](TextureDesc& d) { d.axis = PatternAxis::Horizontal; }},
        {"seed", [](TextureDesc& d) { d.seed = 9; }},
    };
    const TextureDescHash hash;
    TextureDesc copy = base;
    EXPECT_EQ(copy, base);
    // Equal descriptions must hash alike, or a hashed container could not find an entry again.
    EXPECT_EQ(hash(copy), hash(base));
    for (const auto& [field, change] : changes) {
        TextureDesc changed = base;
        change(changed);
        EXPECT_NE(changed, base) << field;
        // Stricter than a hash has to be, since different values may collide; it holds for these
        // particular changes, so a new hash function could fail here by chance.
        EXPECT_NE(hash(changed), hash(base)) << field;
    }
}

TEST(ShortLabelTest, KeepsShortTextAndCutsLongText) {
    EXPECT_EQ(ShortLabel("TIN").view(), "TIN");
    EXPECT_TRUE(ShortLabel().empty());
    // Must be longer than ShortLabel::kCapacity for the cut to happen.
    const std::string longText(40, 'x');
    EXPECT_EQ(ShortLabel(longText).view(), std::string(ShortLabel::kCapacity, 'x'));
    ShortLabel label = "FIRST";
    // Writes a shorter text over a longer one: leftover letters of "FIRST" must not make the label
    // differ from a fresh "ab".
    label.assign("ab");
    EXPECT_EQ(label, ShortLabel("ab"));
}

}  // namespace
}  // namespace engine
