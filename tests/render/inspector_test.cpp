/*
 * Runs the inspector through real ImGui frames and checks both what it draws and what it leaves
 * alone. The fixture fills an engine with a small object tree, a probe component, a group of
 * statics, preferences and log lines, so that the tabs have something to show. Tests then set the
 * inspector's state, call frame() and look at vertex counts, ImGui's windows or the probe's
 * values. ImGui reacts to some changes only a frame later, so the number and order of frame()
 * calls matter.
 */
#include "engine/object/reflector.h"
#include "engine/render/inspector.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <gtest/gtest.h>

#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"

namespace engine::testing {
namespace {

// A component with a field of every shape the inspector knows.
class InspectorProbe : public Component {
    TT_COMPONENT(InspectorProbe)
public:
    enum class Mode { Calm, Wild };
    bool flag = true;
    int count = 3;
    float speed = 1.5f;
    std::string label = "tin";
    glm::vec2 offset{1.0f, 2.0f};
    glm::vec3 target{0.0f, 1.0f, 2.0f};
    glm::vec4 color{1.0f, 0.5f, 0.0f, 1.0f};
    std::vector<int> rewards{10, 20};
    Ref<GameObject> buddy;
    Mode mode = Mode::Wild;
    int pokes = 0;

    // The counter gives away any call, so a test can tell whether merely drawing the method
    // buttons ran one.
    void poke() { ++pokes; }
    void pokeBy(int n) { pokes += n; }
    // Throws on every call. It is reached through the "broken" property, so drawing the probe has
    // to get past a getter that fails.
    int reckless() const { throw std::runtime_error("nope"); }

    static void reflect(Reflector<InspectorProbe>& r) {
        r.field("flag", &InspectorProbe::flag)
            .field("count", &InspectorProbe::count)
            .field("speed", &InspectorProbe::speed)
            .field("label", &InspectorProbe::label)
            .field("offset", &InspectorProbe::offset)
            .field("target", &InspectorProbe::target)
            .field("color", &InspectorProbe::color)
            .field("rewards", &InspectorProbe::rewards)
            .field("buddy", &InspectorProbe::buddy)
            .field("mode", &InspectorProbe::mode)
            .property<int>("broken", [](const InspectorProbe& p) -> int { return p.reckless(); })
            .method("poke", &InspectorProbe::poke)
            .method("pokeBy", &InspectorProbe::pokeBy);
    }
};

// One writable static and one const one, so the Statics tab meets both kinds.
int gProbeStatic = 7;
const std::string kProbeKey = "ProbeKey";

// An ImGui context of its own, without a window: the inspector only builds draw lists.
class InspectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        context_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // Without a settings file, no window layout is loaded from an earlier run or left behind
        // for the next.
        io.IniFilename = nullptr;
        // No platform backend fills in the display size and frame time here, and NewFrame needs
        // both.
        io.DisplaySize = ImVec2(540.0f, 960.0f);
        io.DeltaTime = 1.0f / 60.0f;
        unsigned char* pixels = nullptr;
        int w = 0;
        int h = 0;
        // Asking for the pixels builds the font atlas, which has to exist before the first
        // NewFrame; the pixels themselves are not used.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);

        StaticRegistry::instance().add("InspectorProbeStatics", [](StaticReflector& r) {
            r.field("gProbeStatic", &gProbeStatic).field("kProbeKey", &kProbeKey);
        });
        GameObject* root = engine.world().CreateObject("Level");
        // Can0 becomes the probe's buddy, Can1 is the one a test destroys, and Can2 is switched
        // off so the tree also holds an inactive object.
        for (int i = 0; i < 3; ++i) engine.world().CreateObject("Can" + std::to_string(i), root);
        probe = root->AddComponent<InspectorProbe>();
        probe->buddy = root->child(0);
        root->child(2)->SetActive(false);
        engine.prefs().SetInt("TotalScoreCounter", 250);
        engine.prefs().SetFloat("Volume", 0.5f);
        engine.prefs().SetString("Sound", "ON");
        Log::setEcho(false);  // more lines than the inspector keeps, without flooding the test output
        for (std::size_t i = 0; i < Inspector::kLogLinesKept + 100; ++i) Log::info("line " + std::to_string(i));
        // These two come after the flood, which makes them the newest lines; in all, 102 more are
        // written than kLogLinesKept.
        Log::warning("a warning");
        Log::error("an error");
        Log::setEcho(true);
    }
    // Runs before the fixture's members are destroyed, so the inspector and the engine go away
    // with no ImGui context current.
    void TearDown() override { ImGui::DestroyContext(context_); }

    // One ImGui frame with the inspector in it; the number of vertices it drew.
    int frame() {
        ImGui::NewFrame();
        inspector.draw();
        ImGui::Render();
        return ImGui::GetDrawData()->TotalVtxCount;
    }

    Engine engine;
    // Must stay below engine: it is built from it, and members are destroyed in reverse order, so
    // the inspector goes first.
    Inspector inspector{engine};
    InspectorProbe* probe = nullptr;
    ImGuiContext* context_ = nullptr;
};

TEST_F(InspectorTest, HiddenItDrawsNothing) {
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(ImGui::FindWindowByName("Inspector"), nullptr);
}

TEST_F(InspectorTest, EveryTabDrawsWithASelectionOfEveryFieldShape) {
    inspector.setVisible(true);
    inspector.select(probe->gameObject());
    for (InspectorTab tab : {InspectorTab::Scene, InspectorTab::Statics, InspectorTab::Prefs, InspectorTab::Log}) {
        SCOPED_TRACE(static_cast<int>(tab));
        inspector.showTab(tab);
        frame();  // the tab switches here
        // The second frame is the one that shows the chosen tab's contents, so its vertices are
        // the ones counted.
        EXPECT_GT(frame(), 0);
    }
    EXPECT_EQ(probe->pokes, 0) << "drawing presses no buttons";
    EXPECT_EQ(probe->count, 3) << "drawing changes no fields";
    EXPECT_EQ(engine.prefs().GetInt("TotalScoreCounter"), 250);
}

TEST_F(InspectorTest, ASelectedObjectThatIsDestroyedIsLetGo) {
    inspector.setVisible(true);
    GameObject* can = probe->gameObject()->child(1);
    inspector.select(can);
    frame();
    Destroy(can);
    engine.StepFrames(1);
    // Asked before another frame is drawn, so letting go of the object cannot depend on a draw.
    EXPECT_EQ(inspector.selected(), nullptr);
    EXPECT_GT(frame(), 0);
}

TEST_F(InspectorTest, ClosingTheWindowHidesTheInspector) {
    inspector.setVisible(true);
    // The window has a position and size only after it has been drawn once, and the click below is
    // worked out from them.
    frame();
    ImGuiWindow* window = ImGui::FindWindowByName("Inspector");
    ASSERT_NE(window, nullptr);
    // Click the close button in the title bar's top-right corner.
    const ImVec2 close(window->Pos.x + window->Size.x - ImGui::GetFontSize() * 0.5f - ImGui::GetStyle().FramePadding.x,
                       window->Pos.y + ImGui::GetStyle().FramePadding.y + ImGui::GetFontSize() * 0.5f);
    ImGuiIO& io = ImGui::GetIO();
    // Hover, press and release each get a frame of their own: ImGui has to see the mouse over the
    // button before the press, and the button fires on release.
    io.MousePos = close;
    frame();
    io.MouseDown[0] = true;
    frame();
    io.MouseDown[0] = false;
    frame();
    EXPECT_FALSE(inspector.visible());
}

}  // namespace
}  // namespace engine::testing
