/*
 * Checks buttons, fill bars, sliders and scroll views, both through direct calls and through
 * pointer gestures. Widget events reach two kinds of listener: code callbacks, and methods bound
 * by name on a component, which the host here records as strings so that order and arguments can
 * be compared. The scroll tests extend the basic scene with a long list and follow one position
 * through three views of it: the content's offset, the normalized position and the scrollbar. That
 * scene is laid out once before its tests read screen positions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_module.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Stands in for a scene component that buttons are wired to.
class PanelHost : public Component {
    TT_COMPONENT(PanelHost)
public:
    std::vector<std::string> calls;
    void ShowPanelOnButtonClick(std::string panel) { calls.push_back("show " + panel); }
    void AddCoins(int amount) { calls.push_back("coins " + std::to_string(amount)); }
    // Rounded, not truncated, so that a float just under a whole number of hundredths still gives
    // the expected text.
    void Volume(float v) { calls.push_back("volume " + std::to_string(static_cast<int>(std::lround(v * 100)))); }
    void Close() { calls.push_back("close"); }
    // Bindings find methods by these strings, so a name here must match the one passed to
    // BindMethod.
    static void reflect(Reflector<PanelHost>& r) {
        r.method("ShowPanelOnButtonClick", &PanelHost::ShowPanelOnButtonClick)
            .method("AddCoins", &PanelHost::AddCoins)
            .method("Volume", &PanelHost::Volume)
            .method("Close", &PanelHost::Close);
    }
};

// from is a line count taken earlier with Log::count(), so warnings logged before that point are
// left out.
std::size_t warningsSince(std::size_t from, const std::string& containing) {
    std::size_t n = 0;
    for (const LogLine& l : Log::since(from))
        if (l.level == LogLevel::Warning && l.text.find(containing) != std::string::npos) ++n;
    return n;
}

class WidgetScene : public ::testing::Test {
protected:
    void SetUp() override {
        root = CreateCanvas(engine.world(), "Canvas").gameObject();
        host = engine.world().CreateObject("UI_Manager")->AddComponent<PanelHost>();
    }
    Engine engine;
    GameObject* root = nullptr;
    PanelHost* host = nullptr;
};

TEST_F(WidgetScene, ButtonsCallMethodsBoundByName) {
    Button& shop = CreateButton(*root, "Shop", "SHOP", Placement::Centre({0, 0}, {300, 120}));
    shop.BindMethod(host, "ShowPanelOnButtonClick", "shop");
    shop.BindMethod(host, "AddCoins", 100);
    shop.BindMethod(host, "Close");
    shop.BindMethod(host, "NoSuchMethod", "x");
    // Taken after the bindings are made, so the single warning counted below comes from the two
    // clicks: the second click does not repeat it.
    const std::size_t logStart = Log::count();
    EXPECT_TRUE(shop.Click());
    EXPECT_TRUE(shop.Click());
    EXPECT_EQ(host->calls, (std::vector<std::string>{"show shop", "coins 100", "close", "show shop", "coins 100", "close"}));
    // The unknown name did nothing and said so once.
    EXPECT_EQ(warningsSince(logStart, "NoSuchMethod"), 1u);

    // A wrongly typed argument is refused with a warning, the other bindings still run.
    host->calls.clear();
    shop.onClick.ClearBindings();
    shop.BindMethod(host, "AddCoins", "lots");
    shop.BindMethod(host, "Close");
    shop.Click();
    EXPECT_EQ(host->calls, std::vector<std::string>{"close"});
    EXPECT_EQ(warningsSince(logStart, "AddCoins"), 1u);

    // A destroyed target is skipped quietly.
    Destroy(host->gameObject());
    engine.StepFrames(1);
    EXPECT_TRUE(shop.Click());
}

// The expected list reads: 1 and 2 from the first click, 2 after the first listener is removed,
// nothing from the refused click, 2 from Invoke, and nothing once all listeners are gone.
TEST_F(WidgetScene, CodeListenersComeAndGoByHandle) {
    Button& play = CreateButton(*root, "Play", "PLAY", Placement::Centre({0, 0}, {300, 120}));
    std::vector<int> heard;
    const ListenerHandle first = play.onClick.AddListener([&] { heard.push_back(1); });
    play.onClick.AddListener([&] { heard.push_back(2); });
    play.Click();
    EXPECT_TRUE(play.onClick.RemoveListener(first));
    EXPECT_FALSE(play.onClick.RemoveListener(first));
    play.Click();
    play.interactable = false;
    EXPECT_FALSE(play.Click());
    play.Invoke();  // code may still run the listeners of a locked button
    play.onClick.RemoveAllListeners();
    play.Invoke();
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 2, 2}));
}

// The copy is clicked, never the original, so the one recorded call proves the binding was copied,
// and the zero count proves the lambda was not.
TEST_F(WidgetScene, ClonedButtonKeepsBindingsButNotCodeListeners) {
    Button& original = CreateButton(*root, "Template", "GO", Placement::Centre({0, 0}, {300, 120}));
    original.BindMethod(host, "ShowPanelOnButtonClick", "levels");
    int codeCalls = 0;
    original.onClick.AddListener([&] { ++codeCalls; });
    GameObject* copy = Instantiate(*original.gameObject(), root);
    copy->GetComponent<Button>()->Click();
    EXPECT_EQ(host->calls, std::vector<std::string>{"show levels"});
    EXPECT_EQ(codeCalls, 0);
}

// NaN needs its own handling, because it fails every ordered comparison and would pass through a
// plain clamp unchanged.
TEST_F(WidgetScene, FillAmountStaysBetweenZeroAndOne) {
    Image& bar = CreateFillBar(*root, "Bar", Placement::Centre({0, 0}, {600, 40}));
    const struct {
        float set, read;
    } cases[] = {{0.45f, 0.45f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {0.999f, 0.999f}};
    for (const auto& c : cases) {
        bar.setFillAmount(c.set);
        EXPECT_FLOAT_EQ(bar.fillAmount(), c.read) << c.set;
    }
}

// With a range of 1 to 5, 3.4 rounds to 3 and 9 clamps to 5, and those two changes are the only
// ones announced.
TEST_F(WidgetScene, SliderValueClampsRoundsAndNotifies) {
    Slider& slider = CreateSlider(*root, "Multiplier", Placement::Centre({0, 0}, {800, 40}), 1, 5, 1);
    slider.wholeNumbers = true;
    slider.onValueChanged.BindMethod(host, "Volume");  // takes the slider's own value
    std::vector<float> heard;
    slider.onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    slider.setValue(3.4f);
    slider.setValue(3.0f);  // unchanged: no notification
    slider.setValue(9.0f);
    slider.SetValueWithoutNotify(2.0f);
    EXPECT_EQ(heard, (std::vector<float>{3.0f, 5.0f}));
    EXPECT_EQ(host->calls, (std::vector<std::string>{"volume 300", "volume 500"}));
    EXPECT_FLOAT_EQ(slider.value(), 2.0f);

    // Dragging across the slider sets the value from the pointer; the fill follows.
    UiModule& ui = *engine.module<UiModule>();
    const Rect track = slider.GetComponent<RectTransform>()->screenRect();
    // 0.76 of the way along a range of 1 to 5 is 1 + 0.76 * 4 = 4.04, which rounds to 4.
    ui.HandlePointer(UiPointer::Down, track.x + track.width * 0.76f, track.center().y);
    EXPECT_FLOAT_EQ(slider.value(), 4.0f);
    // The slider keeps the pointer after the press, so a move 300 past its end still counts and
    // clamps to 5.
    ui.HandlePointer(UiPointer::Move, track.xMax() + 300, track.center().y);
    ui.HandlePointer(UiPointer::Up, track.xMax() + 300, track.center().y);
    EXPECT_FLOAT_EQ(slider.value(), 5.0f);
    EXPECT_FLOAT_EQ(slider.fillRect->anchorMax().x, 1.0f);
}

class ScrollScene : public WidgetScene {
protected:
    // The base set-up must run first, since the list is created under its root. The closing layout
    // pass gives the widgets their places before a test reads them.
    void SetUp() override {
        WidgetScene::SetUp();
        // A 1000-unit view over a 3000-unit list.
        scroll = &CreateScrollView(*root, "List", Placement::Centre({0, 0}, {800, 1000}), 3000);
        content = scroll->content.get();
        bar = scroll->verticalScrollbar.get();
        item = &CreateButton(*content->gameObject(), "Item", "ITEM", Placement::At({0.5f, 1}, {0, -600}, {400, 150}));
        item->onClick.AddListener([this] { ++itemClicks; });
        Canvas::ForceUpdateCanvases();
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Scrollbar* bar = nullptr;
    Button* item = nullptr;
    int itemClicks = 0;
};

// The content can travel 3000 - 1000 = 2000 units, so normalized = 1 - y / 2000: a y of 1500 gives
// 0.25. Both directions are tried, from position to offset and back.
TEST_F(ScrollScene, NormalizedPositionOneIsTopZeroIsBottom) {
    const struct {
        float normalized;
        float contentY;  // anchored y of the top-anchored content
    } cases[] = {{1.0f, 0.0f}, {0.0f, 2000.0f}, {0.5f, 1000.0f}, {0.25f, 1500.0f}};
    for (const auto& c : cases) {
        scroll->setVerticalNormalizedPosition(c.normalized);
        EXPECT_NEAR(content->anchoredPosition().y, c.contentY, 1e-2f) << c.normalized;
        EXPECT_NEAR(bar->value(), c.normalized, 1e-5f) << c.normalized;
        content->setAnchoredPosition({0, c.contentY});
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.normalized, 1e-5f) << c.contentY;
    }
}

TEST_F(ScrollScene, ScrollbarAndContentStayInStep) {
    bar->setValue(0.0f);  // the game's "scroll to the bottom"
    EXPECT_NEAR(content->anchoredPosition().y, 2000.0f, 1e-2f);
    content->setAnchoredPosition({0, 500});
    Canvas::ForceUpdateCanvases();
    // 1 - 500 / 2000 = 0.75; the handle size is the visible share of the list, 1000 / 3000.
    EXPECT_NEAR(bar->value(), 0.75f, 1e-5f);
    EXPECT_NEAR(bar->size, 1.0f / 3.0f, 1e-5f);
    // Placed past the ends, the list is pulled back at the next layout.
    content->setAnchoredPosition({0, -300});
    engine.StepFrames(1);
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 1e-2f);
    content->setAnchoredPosition({0, 2600});
    engine.StepFrames(1);
    EXPECT_NEAR(content->anchoredPosition().y, 2000.0f, 1e-2f);
}

TEST_F(ScrollScene, DraggingScrollsInsteadOfClicking) {
    UiModule& ui = *engine.module<UiModule>();
    const glm::vec2 at = item->GetComponent<RectTransform>()->screenRect().center();
    ui.HandlePointer(UiPointer::Down, at);
    ui.HandlePointer(UiPointer::Move, at + glm::vec2(0, 60));
    ui.HandlePointer(UiPointer::Move, at + glm::vec2(0, 250));
    ui.HandlePointer(UiPointer::Up, at + glm::vec2(0, 250));
    // The whole 250 counts, measured from the press, so nothing is lost to the distance that tells
    // a drag from a tap.
    EXPECT_NEAR(content->anchoredPosition().y, 250.0f, 1e-2f);
    EXPECT_EQ(itemClicks, 0);
    // A tap that hardly moves is still a click.
    const glm::vec2 now = item->GetComponent<RectTransform>()->screenRect().center();
    ui.HandlePointer(UiPointer::Down, now);
    // A distance of 5 (3 and 4 at right angles) stays below what starts a drag.
    ui.HandlePointer(UiPointer::Move, now + glm::vec2(3, 4));
    ui.HandlePointer(UiPointer::Up, now + glm::vec2(3, 4));
    EXPECT_EQ(itemClicks, 1);
}

TEST_F(ScrollScene, ViewHidesAndShieldsWhatScrolledOut) {
    UiModule& ui = *engine.module<UiModule>();
    // Scroll the item above the view: it is neither drawn nor pressable there.
    content->setAnchoredPosition({0, 800});
    Canvas::ForceUpdateCanvases();
    const Rect itemRect = item->GetComponent<RectTransform>()->screenRect();
    const Rect view = scroll->GetComponent<RectTransform>()->screenRect();
    // These guard the check below: the item must be above the view yet still on the canvas, so
    // that the miss can only come from the view's clipping.
    ASSERT_GT(itemRect.y, view.yMax());
    ASSERT_LT(itemRect.yMax(), 1920.0f);
    EXPECT_FALSE(ui.HitTest(itemRect.center()));
    content->setAnchoredPosition({0, 0});
    EXPECT_EQ(ui.HitTest(item->GetComponent<RectTransform>()->screenRect().center()).selectable, item);
}

}  // namespace
