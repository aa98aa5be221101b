#pragma once
// What a widget built from assets/ui/ still has to connect once the scene around it exists:
// the fields it fills in on other components, the references of its own components, and the
// calls of its button. Wire() fills once and binds the calls afresh each time, so running it
// after every scene is built keeps each button bound to the components of the scene in play.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "game/content/screen_spec.h"

namespace engine::ui {
class Button;
}

namespace game::content {

struct ScreenScan;

class ScreenWiring final : public engine::Component {
    TT_COMPONENT(ScreenWiring)
public:
    struct RefValue {
        engine::Ref<engine::Component> component;
        std::string field;
        std::string path;   // below the screen; "." is the screen itself
        std::string place;
    };

    engine::Ref<engine::GameObject> screen;
    std::vector<FillSpec> fills;
    std::vector<RefValue> refs;
    std::vector<CallSpec> calls;

    // The component a call reaches now: on `on`, else on this object, its parents, then
    // anywhere in the loaded scenes; null when there is none yet.
    engine::Component* callTarget(const CallSpec& call) const;
    // Calls that found no component the last time, "Type.method (place)".
    const std::vector<std::string>& unbound() const { return unbound_; }
    // What could not be filled or set (a bug in the data the checks let through), by place.
    const std::vector<std::string>& faults() const { return faults_; }

    void Wire();

    static void reflect(engine::Reflector<ScreenWiring>& r);

    // List fields several widgets add to, gathered so each list is read and set once.
    class ListAdditions;

private:
    friend void WireScreens(const ScreenScan& scan);
    engine::Component* nearest(const std::string& type) const;
    void fillOnce(ListAdditions* additions = nullptr);
    void logFaults() const;

    bool filled_ = false;
    // Set while WireScreens runs: the first component of each type in the loaded scenes.
    const std::unordered_map<std::string_view, engine::Component*>* firstOfType_ = nullptr;
    std::vector<std::string> unbound_;
    std::vector<std::string> faults_;
};

// What one walk of the loaded scenes (inactive objects too) finds for wiring them: the wirings,
// the first component of each type, and the buttons for the check that follows.
struct ScreenScan {
    std::vector<ScreenWiring*> wirings;
    std::vector<engine::ui::Button*> buttons;
    std::unordered_map<std::string_view, engine::Component*> firstOfType;
    std::uint64_t structureVersion = 0;  // of the world when it was walked
};
ScreenScan ScanScreens(const engine::World& world);

// Wires every widget built from data in the loaded scenes (inactive ones too).
void WireScreens(engine::World& world);
// The same from a scan of the world as it is now (wiring adds and removes no object).
void WireScreens(const ScreenScan& scan);

}  // namespace game::content
