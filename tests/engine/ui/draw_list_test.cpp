/*
 * Builds small widget trees, has the engine's UiModule flatten them into a list of draw commands,
 * and checks which commands come out, in what order and with which pixel values. Order tests turn
 * the list into short labels and compare it whole, while geometry and colour tests read the
 * command fields. No test steps a frame: each draw works on the widgets as they are at that
 * moment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/runtime/engine.h"
#include "engine/ui/immediate_text.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_module.h"

using namespace engine;
using namespace engine::ui;

namespace {

std::string describe(const UiDrawCommand& c) {
    switch (c.kind) {
        case UiDrawKind::Rect: return "rect";
        case UiDrawKind::Image: return "image";
        case UiDrawKind::Text: return "text:" + std::string(c.text);
        case UiDrawKind::PushClip: return "clip";
        case UiDrawKind::PopClip: return "unclip";
    }
    // Reached only by a value that none of the cases names.
    return "?";
}

std::vector<std::string> describeAll(const std::vector<UiDrawCommand>& list) {
    std::vector<std::string> out;
    for (const auto& c : list) out.push_back(describe(c));
    return out;
}

class DrawScene : public ::testing::Test {
protected:
    // The lookup is dereferenced unchecked, so the fixture relies on a new Engine already holding
    // a UiModule.
    UiModule& ui() { return *engine.module<UiModule>(); }
    // Gives a new list for each call; a test that needs the same vector twice has to call
    // BuildDrawList itself.
    std::vector<UiDrawCommand> draw() {
        std::vector<UiDrawCommand> out;
        ui().BuildDrawList(out);
        return out;
    }
    Engine engine;
};

TEST_F(DrawScene, CanvasesDrawInSortingOrderThenCreationWithChildrenOverParents) {
    // Created first but sorted at 10, so creation order alone would put it in the wrong place. The
    // other two canvases share the default order, which leaves creation to decide between them.
    Canvas& top = CreateCanvas(engine.world(), "Top", 10);
    CreateText(*top.gameObject(), "T", "top", 40, Placement::Centre({0, 0}, {200, 80}));
    Canvas& first = CreateCanvas(engine.world(), "First");
    GameObject& panel = CreatePanel(*first.gameObject(), "Panel", palette::kPanel);
    CreateText(panel, "Title", "title", 40, Placement::Top(100));
    GameObject& gone = CreatePanel(panel, "Gone", palette::kRed);
    // This text is itself active and visible; it must vanish because its parent is switched off.
    CreateText(gone, "Hidden", "hidden", 40, Placement::Fill());
    gone.SetActive(false);
    CreatePanel(panel, "Invisible", palette::kClear);  // takes no drawing at all
    Image& clear = CreateImage(panel, "ClearImage", {1, 1, 1, 0}, Placement::Fill());
    // Being a target for the pointer must not make a fully transparent image cost a draw command.
    clear.raycastTarget = true;
    Canvas& second = CreateCanvas(engine.world(), "Second");
    CreateButton(*second.gameObject(), "Go", "GO", Placement::Centre({0, 0}, {300, 120}));

    EXPECT_EQ(describeAll(draw()), (std::vector<std::string>{"rect", "text:title", "rect", "text:GO", "text:top"}));
    // Moves Top from the end to the front; the commands of the other canvases keep their relative
    // order.
    top.sortingOrder = -1;
    EXPECT_EQ(describeAll(draw()), (std::vector<std::string>{"text:top", "rect", "text:title", "rect", "text:GO"}));
}

TEST_F(DrawScene, CommandsCarryPixelsAtTheScreenScale) {
    // Half the 1080x1920 reference in both directions, so every size in units below is halved in
    // pixels.
    engine.setScreenSize(540, 960);
    Canvas& canvas = CreateCanvas(engine.world(), "Canvas");
    Image& bar = CreateImage(*canvas.gameObject(), "Bar", palette::kYellow, Placement::At({0, 0}, {200, 100}, {400, 60}), 20);
    bar.fillMethod = FillMethod::Radial360;
    bar.fillOrigin = FillOrigin::Top;
    bar.setFillAmount(0.3f);
    bar.sprite.texture.kind = TextureKind::Stripes;
    Text& label = CreateText(*canvas.gameObject(), "Label", "HELLO", 50, Placement::At({0, 0}, {200, 300}, {400, 100}));
    label.bold = true;
    label.alignment = TextAnchor::UpperLeft;
    bar.gameObject()->transform().setLocalEulerAngles({0, 0, 90});

    const auto list = draw();
    ASSERT_EQ(list.size(), 2u);
    const UiDrawCommand& image = list[0];
    // The plain coloured panels of the other tests come out as Rect; this bar has a texture and a
    // partial fill and comes out as Image.
    EXPECT_EQ(image.kind, UiDrawKind::Image);
    EXPECT_NEAR(image.rect.x, 0.0f, 1e-3f);  // 400x60 units centred at (200, 100) units, at half scale
    // The centre at 100 units is 50 pixels up; less half the 30-pixel height, that leaves 35.
    EXPECT_NEAR(image.rect.y, 35.0f, 1e-3f);
    EXPECT_NEAR(image.rect.width, 200.0f, 1e-3f);
    EXPECT_NEAR(image.rect.height, 30.0f, 1e-3f);
    // The turn travels separately: the rect above is still that of the unrotated bar, 200 wide and
    // 30 high.
    EXPECT_NEAR(image.rotation, 90.0f, 1e-3f);
    // The 20 units passed to CreateImage, at half scale.
    EXPECT_NEAR(image.rounding, 10.0f, 1e-3f);
    EXPECT_EQ(image.fill, FillMethod::Radial360);
    EXPECT_EQ(image.fillOrigin, FillOrigin::Top);
    EXPECT_FLOAT_EQ(image.fillAmount, 0.3f);
    EXPECT_EQ(image.texture.kind, TextureKind::Stripes);
    const UiDrawCommand& text = list[1];
    EXPECT_EQ(text.text, "HELLO");
    EXPECT_NEAR(text.fontSize, 25.0f, 1e-3f);
    EXPECT_TRUE(text.bold);
    EXPECT_EQ(text.alignment, TextAnchor::UpperLeft);
}

TEST_F(DrawScene, PressedAndLockedButtonsAreTinted) {
    Canvas& canvas = CreateCanvas(engine.world(), "Canvas");
    Button& button = CreateButton(*canvas.gameObject(), "B", "B", Placement::Centre({0, 0}, {300, 120}), palette::kWhite);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(draw()[0].colour, button.colors.normalColor);
    const glm::vec2 c = button.GetComponent<RectTransform>()->screenRect().center();
    ui().HandlePointer(UiPointer::Down, c);
    EXPECT_EQ(draw()[0].colour, button.colors.pressedColor);
    // The press is released before the button is locked, so the last check cannot see a leftover
    // pressed state.
    ui().HandlePointer(UiPointer::Up, c);
    button.interactable = false;
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(draw()[0].colour, button.colors.disabledColor);
}

TEST_F(DrawScene, MasksClipTheirChildrenOnly) {
    Canvas& canvas = CreateCanvas(engine.world(), "Canvas");
    GameObject& window = CreatePanel(*canvas.gameObject(), "Window", palette::kClear, Placement::Centre({0, 0}, {500, 500}));
    window.AddComponent<RectMask>();
    CreateImage(window, "Inside", palette::kRed, Placement::Fill());
    GameObject& empty = CreatePanel(*canvas.gameObject(), "EmptyMask", palette::kClear);
    // A mask with no children must leave no clip pair behind, so the expected list holds only the
    // pair of Window, whose own clear panel adds no rect either.
    empty.AddComponent<RectMask>();
    const auto list = draw();
    EXPECT_EQ(describeAll(list), (std::vector<std::string>{"clip", "rect", "unclip"}));
    // 500 units centred on a canvas 1080 wide start at (1080 - 500) / 2 = 290.
    EXPECT_NEAR(list[0].rect.x, 290.0f, 1e-3f);
    EXPECT_NEAR(list[0].rect.width, 500.0f, 1e-3f);
}

TEST_F(DrawScene, ImmediateTextIsRefreshedAtEachRedrawAndDrawnLast) {
    Canvas& canvas = CreateCanvas(engine.world(), "Canvas");
    CreatePanel(*canvas.gameObject(), "Backdrop", palette::kPanel);
    auto* fps = engine.world().CreateObject("FPS")->AddComponent<ImmediateText>();
    int redraws = 0;
    // The counter goes up once for each list built, and the new text has to be in that same list:
    // the second draw shows "frame 2", not "frame 1".
    fps->onRedraw = [&] { fps->text = "frame " + std::to_string(++redraws); };
    draw();
    const auto list = draw();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].text, "frame 2");
    EXPECT_EQ(list[1].alignment, TextAnchor::UpperLeft);
    fps->gameObject()->SetActive(false);
    EXPECT_EQ(draw().size(), 1u);
}

TEST_F(DrawScene, RebuildingReusesTheListsMemory) {
    Canvas& canvas = CreateCanvas(engine.world(), "Canvas");
    for (int i = 0; i < 50; ++i)
        CreateButton(*canvas.gameObject(), "B" + std::to_string(i), "B", Placement::Centre({0, i * 10.0f}, {100, 50}));
    std::vector<UiDrawCommand> list;
    ui().BuildDrawList(list);
    // Each of the 50 buttons gives a rect and a text.
    ASSERT_EQ(list.size(), 100u);
    const UiDrawCommand* storage = list.data();
    // The refill has to fit in the memory already held. An unchanged address shows that nothing
    // was reallocated, and the size check rules out appending to the old hundred.
    ui().BuildDrawList(list);
    EXPECT_EQ(list.data(), storage);
    EXPECT_EQ(list.size(), 100u);
}

}  // namespace
