// Which component a widget's fill reaches when the screens are wired: its own object's, else its
// parents', else the first anywhere in the loaded scenes (hidden ones too, none being destroyed);
// and the wiring check reports what reached none, with the buttons' faults.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "engine/ui/button.h"
#include "game/content/screen_wiring.h"
#include "game/scenes/wiring_check.h"

namespace {

// The target of the test fills. A fill writes the path of its widget into the reflected field, so
// a holder that reads "Screen/Widget" marks the shelf that was reached.
class Shelf : public engine::Component {
    TT_COMPONENT(Shelf)
public:
    std::string holder;
    // Fills look the field up by this string, so it must match the "holder" given in the Scene
    // constructor.
    static void reflect(engine::Reflector<Shelf>& r) { r.field("holder", &Shelf::holder); }
};

// A small world with a widget one level down and a root on either side of its screen. The creation
// order First, Screen, Last is what the cases about the first shelf in the world depend on.
struct Scene {
    engine::Engine engine;
    engine::GameObject* first = nullptr;    // a root ahead of the screen
    engine::GameObject* screen = nullptr;
    engine::GameObject* widget = nullptr;   // under the screen, with the wiring
    engine::GameObject* last = nullptr;     // a root after the screen

    Scene() {
        engine::World& w = engine.world();
        first = w.CreateObject("First");
        screen = w.CreateObject("Screen");
        widget = w.CreateObject("Widget", screen);
        last = w.CreateObject("Last");
        // Type, field and the words the check puts in its report: an unmet fill reads
        // "Screen/Widget: the shelf fill: no Shelf to fill in".
        widget->AddComponent<game::content::ScreenWiring>()->fills.push_back({"Shelf", "holder", "the shelf fill"});
    }
    // The label must differ from "Screen/Widget", or an untouched shelf would count as filled.
    Shelf* shelfOn(engine::GameObject* o, const std::string& label) {
        auto* shelf = o->AddComponent<Shelf>();
        shelf->holder = label;
        return shelf;
    }
};

TEST(WiringTargets, AFillReachesTheNearestShelf) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> arrange;
        const char* holder;  // the object whose shelf ends up holding the widget; empty: none
    };
    const Case cases[] = {
        {"its own object's first",
         [](Scene& s) {
             s.shelfOn(s.first, "first");
             // Two shelves on one object: the expected list names "Widget" once, so a fill that
             // wrote to both would fail the case.
             s.shelfOn(s.widget, "own");
             s.shelfOn(s.widget, "own second");
         },
         "Widget"},
        {"its parent's before one ahead in the world",
         [](Scene& s) {
             s.shelfOn(s.first, "first");
             s.shelfOn(s.screen, "parent");
         },
         "Screen"},
        {"the first in the world, hidden or not",
         [](Scene& s) {
             s.shelfOn(s.first, "first");
             // Hiding First must not pass the fill on to the visible shelf on Last.
             s.first->SetActive(false);
             s.shelfOn(s.last, "last");
         },
         "First"},
        {"one inside another root ahead",
         [](Scene& s) {
             // Deep is created after Last and still wins, so the search follows the tree, children
             // before the next root, and not the order of creation.
             s.shelfOn(s.engine.world().CreateObject("Deep", s.first), "deep");
             s.shelfOn(s.last, "last");
         },
         "Deep"},
        {"not one being destroyed",
         [](Scene& s) {
             // No frame is stepped between this call and the wiring, so the search has to skip a
             // shelf that is only marked for destruction.
             engine::Destroy(s.shelfOn(s.first, "first"));
             s.shelfOn(s.last, "last");
         },
         "Last"},
        {"not one under an object being destroyed",
         [](Scene& s) {
             s.shelfOn(s.first, "first");
             // Here the object is marked and not the shelf itself, so looking at the component's
             // own mark alone could miss it.
             engine::Destroy(s.first);
             s.shelfOn(s.last, "last");
         },
         "Last"},
        {"none", [](Scene&) {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so a shelf left by one case cannot catch the fill of the next.
        Scene s;
        c.arrange(s);
        game::content::WireScreens(s.engine.world());
        std::vector<std::string> holding;
        // Gathers every object with a filled shelf instead of stopping at the first, so a fill
        // that reached two shelves shows up as a list of two.
        s.engine.world().ForEachObject([&](engine::GameObject& o) {
            for (const auto& comp : o.components())
                if (auto* shelf = comp->as<Shelf>(); shelf && !shelf->pendingDestroy() && shelf->holder == "Screen/Widget")
                    holding.push_back(o.name());
        });
        const auto faults = wiring_check::Check(s.engine.world());
        if (*c.holder) {
            EXPECT_EQ(holding, std::vector<std::string>{c.holder});
            // The message is evaluated only when the expectation fails, that is when there is a
            // fault, so front() is not called on an empty list.
            EXPECT_TRUE(faults.empty()) << faults.front();
        } else {
            EXPECT_TRUE(holding.empty());
            EXPECT_EQ(faults, (std::vector<std::string>{"Screen/Widget: the shelf fill: no Shelf to fill in"}));
        }
    }
}

// Every fault at once, hidden objects' too: the buttons' first, then the wirings'.
TEST(WiringTargets, TheCheckReportsHiddenButtonsAndWiringsInOrder) {
    Scene s;
    // Placed under Last, so that switching Last off below hides the button through its parent
    // while its own active flag stays on.
    engine::GameObject* hidden = s.engine.world().CreateObject("Hidden", s.last);
    auto* button = hidden->AddComponent<engine::ui::Button>();
    auto* shelf = s.shelfOn(s.first, "first");
    button->BindMethod(shelf, "NoSuchMethod");
    s.last->SetActive(false);
    game::content::WireScreens(s.engine.world());
    // The shelf goes only after the wiring has used it; the frame stepped next completes the
    // destruction, leaving the button bound to a component that no longer exists.
    engine::Destroy(shelf);
    s.engine.StepFrames(1);
    // The fill reached the shelf while it was there; the button's target has gone since.
    const auto faults = wiring_check::Check(s.engine.world());
    // One fault and not two: the missing shelf is held against the button, but not against the
    // fill, which had already reached it.
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], "button Last/Hidden: bound to NoSuchMethod of a component that is gone");

    // A second wiring on the same widget, with a type that no component here has, so its fill must
    // stay open.
    s.widget->AddComponent<game::content::ScreenWiring>()->fills.push_back({"Cupboard", "door", "the cupboard fill"});
    button->BindMethod(s.widget->GetComponent<game::content::ScreenWiring>(), "NoSuchMethod");
    // This wiring runs with no Shelf left, yet three faults are expected and none is about the
    // shelf fill: once done, a fill is not reported as open by a later wiring.
    game::content::WireScreens(s.engine.world());
    const auto more = wiring_check::Check(s.engine.world());
    ASSERT_EQ(more.size(), 3u);
    EXPECT_EQ(more[0], "button Last/Hidden: bound to NoSuchMethod of a component that is gone");
    // rfind with position 0 tests for a prefix, so the message may go on after the method name.
    EXPECT_EQ(more[1].rfind("button Last/Hidden: ScreenWiring has no method \"NoSuchMethod\"", 0), 0u) << more[1];
    EXPECT_EQ(more[2], "Screen/Widget: the cupboard fill: no Cupboard to fill in");
}

// A scan taken before the world changed is not trusted: the check walks the world again.
TEST(WiringTargets, TheCheckOverAnOldScanLooksAgain) {
    Scene s;
    engine::GameObject* panel = s.engine.world().CreateObject("Panel", s.last);
    panel->AddComponent<engine::ui::Button>()->BindMethod(s.shelfOn(s.first, "first"), "NoSuchMethod");
    // The scan remembers the one button that exists now, the one on Panel.
    const game::content::ScreenScan scan = game::content::ScanScreens(s.engine.world());
    ASSERT_EQ(scan.buttons.size(), 1u);
    EXPECT_EQ(wiring_check::Check(s.engine.world(), scan).size(), 1u);
    // Takes effect at once, without a frame, so what the scan recorded for Panel no longer exists
    // when the check is handed the scan.
    s.engine.world().DestroyImmediate(panel);
    // Puts one button in place of the one removed. The number of buttons is the same as in the
    // scan, so a check that compared only counts would not notice the change.
    s.engine.world().CreateObject("Other", s.first)->AddComponent<engine::ui::Button>()->BindMethod(
        s.first->GetComponent<Shelf>(), "AnotherMissingMethod");
    const auto faults = wiring_check::Check(s.engine.world(), scan);
    EXPECT_EQ(faults, wiring_check::Check(s.engine.world()));
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], "button First/Other: Shelf has no method \"AnotherMissingMethod\"");
}

}  // namespace
