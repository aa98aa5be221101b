/*
 * Checks how a list of interface draw commands becomes painter calls, without a GPU.
 * paintUiCommands goes through the list in order, scales positions and sizes with a UiScale and
 * calls a painter that writes down what it was asked to do; the tests then compare the recorded
 * strings, images and styles. A second recorder takes the place of the rotator and notes each
 * turn. The painter's text measure is a plain formula, so fitted font sizes can be worked out by
 * hand.
 */
#include "engine/render/ui_to_painter.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

namespace engine::testing {
namespace {

using ui::UiDrawCommand;
using ui::UiDrawKind;

// Writes down every call; text is measured at 0.5 px wide and 1 px tall per pixel of size and
// character, so fits are easy to reason about.
class RecordingPainter final : public UiPainter {
public:
    explicit RecordingPainter(glm::vec2 size) : size_(size) {}

    // Only the alpha of the colour goes into the log, so a wrong red, green or blue would not show
    // up in a comparison of calls.
    void rect(const UiRect& r, const glm::vec4& c, float rounding) override {
        log("rect " + box(r) + " a=" + num(c.a) + " round=" + num(rounding));
    }
    void rectOutline(const UiRect& r, const glm::vec4&, float, float) override { log("outline " + box(r)); }
    void gradientRect(const UiRect& r, const glm::vec4&, const glm::vec4&) override { log("gradient " + box(r)); }
    void image(const UiRect& r, const UiImage& i) override {
        // The image is copied because the log line holds only its box; fill and texture are
        // checked on this copy after painting.
        images.push_back(i);
        log("image " + box(r));
    }
    void text(const UiRect& r, std::string_view t, const TextStyle& s) override {
        // Kept beside the log line, which shows the size but not the alignment, weight, outline or
        // colours.
        styles.push_back(s);
        log("text " + box(r) + " '" + std::string(t) + "' size=" + num(s.size));
    }
    // A wrap width of zero or less means a single line. Ten characters at size 60 are 300 wide;
    // wrapped at 100 they become 3 lines and measure 100 by 180.
    glm::vec2 measureText(std::string_view t, float size, bool, float wrapWidth) override {
        ++measures;
        const float oneLine = 0.5f * size * static_cast<float>(t.size());
        if (wrapWidth <= 0.0f || oneLine <= wrapWidth) return {oneLine, size};
        // Lines are filled to the last pixel, as if text could break anywhere, and word boundaries
        // play no part.
        const float lines = std::ceil(oneLine / wrapWidth);
        return {wrapWidth, size * lines};
    }
    void circle(glm::vec2, float, const glm::vec4&) override { log("circle"); }
    void circleOutline(glm::vec2, float, const glm::vec4&, float) override { log("circle outline"); }
    void line(glm::vec2, glm::vec2, const glm::vec4&, float) override { log("line"); }
    void pushClip(const UiRect& r) override { log("push " + box(r)); }
    void popClip() override { log("pop"); }
    // Tests pass this to UiScale::between as the target size, so the size given to the constructor
    // decides the scale.
    glm::vec2 screenSize() const override { return size_; }

    std::vector<std::string> calls;
    std::vector<UiImage> images;
    std::vector<TextStyle> styles;
    int measures = 0;

private:
    // Default stream formatting drops trailing zeros, which is why expected strings read "540" and
    // "0.5" rather than "540.000000".
    static std::string num(float v) {
        std::ostringstream o;
        o << v;
        return o.str();
    }
    static std::string box(const UiRect& r) {
        // Appended piece by piece: "literal" + string trips a false -Wrestrict in GCC 12's headers.
        std::string out = "[";
        out += num(r.x);
        out += ",";
        out += num(r.y);
        out += " ";
        out += num(r.width);
        out += "x";
        out += num(r.height);
        out += "]";
        return out;
    }
    void log(std::string s) { calls.push_back(std::move(s)); }
    glm::vec2 size_;
};

// The centre and angle arrive only at end(), after the widget has been drawn. Begins are counted
// apart from the recorded turns, so a begin without its end shows up as a difference between the
// two.
class RecordingRotator final : public UiRotator {
public:
    void begin() override { ++begun; }
    // Packs a turn into one vector: centre x, centre y, degrees.
    void end(glm::vec2 centre, float degrees) override { turns.push_back({centre.x, centre.y, degrees}); }
    int begun = 0;
    std::vector<glm::vec3> turns;
};

// Sets only the kind and rect; the other fields keep their defaults until a test changes them.
UiDrawCommand command(UiDrawKind kind, Rect r) {
    UiDrawCommand c;
    c.kind = kind;
    c.rect = r;
    return c;
}

TEST(UiToPainterTest, DrawsEveryCommandInOrderScaledToThePainter) {
    // The framebuffer is twice the window: everything halves.
    RecordingPainter painter({540.0f, 960.0f});
    // Both axes go from 1080 by 1920 to 540 by 960, a factor of 0.5.
    const UiScale scale = UiScale::between({1080.0f, 1920.0f}, painter.screenSize());

    std::vector<UiDrawCommand> list;
    UiDrawCommand panel = command(UiDrawKind::Rect, {0, 0, 1080, 1920});
    panel.colour.a = 0.5f;
    panel.rounding = 24.0f;
    list.push_back(panel);
    list.push_back(command(UiDrawKind::PushClip, {100, 200, 400, 600}));
    UiDrawCommand bar = command(UiDrawKind::Image, {100, 200, 400, 40});
    // The command has its own fill enums in the ui namespace; Radial360 must arrive as the
    // painter's FillMethod::Radial.
    bar.fill = ui::FillMethod::Radial360;
    bar.fillAmount = 0.25f;
    bar.fillOrigin = ui::FillOrigin::Top;
    bar.fillClockwise = false;
    bar.texture.kind = TextureKind::Gradient;
    list.push_back(bar);
    list.push_back(command(UiDrawKind::PopClip, {}));
    UiDrawCommand label = command(UiDrawKind::Text, {0, 1800, 1080, 120});
    label.text = "LEVEL 3";
    label.fontSize = 64.0f;
    list.push_back(label);

    paintUiCommands(list, painter, scale);

    // Comparing the whole list checks order as well as values. Boxes, rounding and font size are
    // halved, so the label's y of 1800 becomes 900 and its size of 64 becomes 32, while alpha is
    // no length and stays at 0.5.
    EXPECT_EQ(painter.calls, (std::vector<std::string>{
                                 "rect [0,0 540x960] a=0.5 round=12",
                                 "push [50,100 200x300]",
                                 "image [50,100 200x20]",
                                 "pop",
                                 "text [0,900 540x60] 'LEVEL 3' size=32",
                             }));
    // Stops the test here if no image was recorded, since the next line indexes the vector.
    ASSERT_EQ(painter.images.size(), 1u);
    const UiImage& image = painter.images[0];
    EXPECT_EQ(image.fill, FillMethod::Radial);
    EXPECT_FLOAT_EQ(image.fillAmount, 0.25f);
    EXPECT_EQ(image.fillOrigin, FillOrigin::Top);
    EXPECT_FALSE(image.clockwise);
    EXPECT_EQ(image.texture.kind, TextureKind::Gradient);
}

TEST(UiToPainterTest, EmptyTextsDrawNothing) {
    RecordingPainter painter({100.0f, 100.0f});
    // Its text is never set, so it covers the empty string with a valid size; the copy below
    // covers the reverse, text with size zero.
    UiDrawCommand blank = command(UiDrawKind::Text, {0, 0, 100, 100});
    blank.fontSize = 20.0f;
    UiDrawCommand sizeless = blank;
    sizeless.text = "x";
    sizeless.fontSize = 0.0f;
    const std::vector<UiDrawCommand> list{blank, sizeless};
    paintUiCommands(list, painter, {});
    EXPECT_TRUE(painter.calls.empty());
}

TEST(UiToPainterTest, TextAnchorsSplitIntoBothAlignments) {
    struct Case {
        ui::TextAnchor anchor;
        TextAlign horizontal;
        TextVerticalAlign vertical;
    };
    const Case cases[] = {
        {ui::TextAnchor::UpperLeft, TextAlign::Left, TextVerticalAlign::Top},
        {ui::TextAnchor::UpperCenter, TextAlign::Centre, TextVerticalAlign::Top},
        {ui::TextAnchor::UpperRight, TextAlign::Right, TextVerticalAlign::Top},
        {ui::TextAnchor::MiddleLeft, TextAlign::Left, TextVerticalAlign::Middle},
        {ui::TextAnchor::MiddleCenter, TextAlign::Centre, TextVerticalAlign::Middle},
        {ui::TextAnchor::MiddleRight, TextAlign::Right, TextVerticalAlign::Middle},
        {ui::TextAnchor::LowerLeft, TextAlign::Left, TextVerticalAlign::Bottom},
        {ui::TextAnchor::LowerCenter, TextAlign::Centre, TextVerticalAlign::Bottom},
        {ui::TextAnchor::LowerRight, TextAlign::Right, TextVerticalAlign::Bottom},
    };
    for (const Case& c : cases) {
        // The nine cases share the same two checks, so the anchor's number tells which one failed.
        SCOPED_TRACE(static_cast<int>(c.anchor));
        EXPECT_EQ(horizontalAlign(c.anchor), c.horizontal);
        EXPECT_EQ(verticalAlign(c.anchor), c.vertical);
    }
}

TEST(UiToPainterTest, TextStyleCarriesOverScaled) {
    RecordingPainter painter({200.0f, 400.0f});
    UiDrawCommand t = command(UiDrawKind::Text, {0, 0, 400, 800});
    t.text = "Coins";
    t.fontSize = 40.0f;
    t.bold = true;
    t.wrap = false;
    // Colours have to come through unchanged, unlike the lengths around them.
    t.colour = {1.0f, 0.8f, 0.2f, 1.0f};
    t.outline = {0.0f, 0.0f, 0.0f, 0.7f};
    t.outlineWidth = 4.0f;
    t.alignment = ui::TextAnchor::LowerRight;
    const std::vector<UiDrawCommand> list{t};
    // The scale is 0.5 on both axes: size 40 becomes 20 and the outline width 4 becomes 2.
    paintUiCommands(list, painter, UiScale::between({400.0f, 800.0f}, painter.screenSize()));
    ASSERT_EQ(painter.styles.size(), 1u);
    const TextStyle& s = painter.styles[0];
    EXPECT_FLOAT_EQ(s.size, 20.0f);
    EXPECT_TRUE(s.bold);
    EXPECT_FALSE(s.wrap);
    EXPECT_EQ(s.colour, t.colour);
    EXPECT_EQ(s.outline, t.outline);
    EXPECT_FLOAT_EQ(s.outlineWidth, 2.0f);
    EXPECT_EQ(s.align, TextAlign::Right);
    EXPECT_EQ(s.verticalAlign, TextVerticalAlign::Bottom);
}

TEST(UiToPainterTest, BestFitShrinksUntilTheTextFits) {
    RecordingPainter painter({1000.0f, 1000.0f});
    // The expected sizes follow from the recorder's formula. Unwrapped, a width of 200 allows 200
    // / 5 = 40. Wrapped in 100 by 50, size 25 needs 125 px, so two lines of 25 fill the height
    // exactly, and anything larger is too tall. A width of 20 would call for size 4, but the
    // minimum of 10 wins. A minimum above the requested size never enlarges the text: 30 stays 30.
    struct Case {
        const char* name;
        const char* text;
        glm::vec2 box;
        float size, minSize;
        bool wrap;
        // A range rather than one value, so the fit may stop slightly short of the exact answer.
        float lowest, highest;  // the answer lies in here
    };
    // 10 characters: one line is 5 * size wide.
    const Case cases[] = {
        {"fits as it is", "0123456789", {500, 100}, 60, 10, false, 60, 60},
        {"one line shrinks to the width", "0123456789", {200, 100}, 60, 10, false, 39.5f, 40.1f},
        {"never below the minimum", "0123456789", {20, 100}, 60, 10, false, 10, 10},
        {"wrapped lines shrink to the height", "0123456789", {100, 50}, 60, 5, true, 24.7f, 25.3f},
        {"minimum above the size", "0123456789", {20, 100}, 30, 50, false, 30, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float size = bestFitSize(painter, c.text, c.box, c.size, c.minSize, false, c.wrap);
        EXPECT_GE(size, c.lowest);
        EXPECT_LE(size, c.highest);
        // At the minimum the text may overflow, so the fit is not checked there: size 10 is 50 px
        // wide in a box of 20.
        if (size > c.minSize) {
            // Width 0 turns wrapping off in the recorder, matching how the size was fitted.
            const glm::vec2 m = painter.measureText(c.text, size, false, c.wrap ? c.box.x : 0.0f);
            EXPECT_LE(m.x, c.box.x + 0.5f);
            EXPECT_LE(m.y, c.box.y + 0.5f);
        }
    }

    UiDrawCommand t = command(UiDrawKind::Text, {0, 0, 200, 100});
    t.text = "0123456789";
    t.fontSize = 60.0f;
    t.minFontSize = 10.0f;
    t.wrap = false;
    t.bestFit = true;
    const std::vector<UiDrawCommand> list{t};
    // The default scale leaves lengths as they are, so the 200 px box again leads to size 40, this
    // time through the full drawing path.
    paintUiCommands(list, painter, {});
    ASSERT_EQ(painter.styles.size(), 1u);
    EXPECT_NEAR(painter.styles[0].size, 40.0f, 0.6f) << "the draw uses the fitted size";
}

TEST(UiToPainterTest, OnlyTurnedWidgetsAreRotatedAroundTheirScaledCentre) {
    RecordingPainter painter({500.0f, 500.0f});
    RecordingRotator rotator;
    UiDrawCommand wheel = command(UiDrawKind::Image, {100, 100, 200, 200});
    wheel.rotation = 30.0f;
    UiDrawCommand upright = command(UiDrawKind::Rect, {0, 0, 10, 10});
    UiDrawCommand fullTurn = upright;
    // A full turn looks the same as none, so it must not reach the rotator.
    fullTurn.rotation = 360.0f;
    UiDrawCommand clip = command(UiDrawKind::PushClip, {0, 0, 10, 10});
    clip.rotation = 45.0f;  // clips stay axis-aligned
    UiDrawCommand label = command(UiDrawKind::Text, {0, 0, 100, 40});
    label.text = "spin";
    label.fontSize = 20.0f;
    label.rotation = -90.0f;
    const std::vector<UiDrawCommand> list{wheel, upright, fullTurn, clip, command(UiDrawKind::PopClip, {}), label};

    // The rotator is an optional last argument; the other tests leave it out.
    paintUiCommands(list, painter, UiScale::between({1000.0f, 1000.0f}, painter.screenSize()), &rotator);

    // Only the wheel and the label count. The upright rect, the full turn and both clip commands
    // are passed over.
    EXPECT_EQ(rotator.begun, 2);
    ASSERT_EQ(rotator.turns.size(), 2u);
    // The wheel spans 100 to 300, so its centre of 200 is halved to 100; the angle is not scaled.
    EXPECT_EQ(rotator.turns[0], glm::vec3(100.0f, 100.0f, 30.0f));
    // The label's centre (50, 20) is halved to (25, 10), and the negative angle keeps its sign.
    EXPECT_EQ(rotator.turns[1], glm::vec3(25.0f, 10.0f, -90.0f));
    EXPECT_EQ(painter.calls.size(), 6u) << "rotation changes how, not whether, things are drawn";
}

TEST(UiToPainterTest, UnevenScalesKeepTextAtTheSmallerOne) {
    // The width halves while the height stays, giving 0.5 and 1. Text takes the smaller factor, so
    // it cannot outgrow the narrower axis.
    const UiScale s = UiScale::between({1080.0f, 1920.0f}, {540.0f, 1920.0f});
    EXPECT_FLOAT_EQ(s.x, 0.5f);
    EXPECT_FLOAT_EQ(s.y, 1.0f);
    EXPECT_FLOAT_EQ(s.text, 0.5f);
    // With a source size of zero there is no ratio to take, and the scale falls back to 1.
    const UiScale none = UiScale::between({0.0f, 0.0f}, {540.0f, 960.0f});
    EXPECT_FLOAT_EQ(none.x, 1.0f) << "an empty screen does not divide by zero";
}

}  // namespace
}  // namespace engine::testing
