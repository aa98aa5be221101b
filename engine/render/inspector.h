#pragma once
// The developer inspector (F1 in the window): the scene tree with active switches, the selected
// object's transform and components with their reflected fields and methods, the classes'
// static state, the preference store and the log. Draws with ImGui inside a frame that is
// already begun (UiLayer::setInspector).
#include <cstddef>
#include <deque>
#include <string>

#include "engine/log/log.h"
#include "engine/object/ref.h"
#include "engine/object/reflection.h"

namespace engine {

class Component;
class Engine;
class GameObject;

struct InspectorFrameInfo {
    float frameSeconds = 0.0f;  // real time of the last frame
    int drawCalls = 0;
    int drawItems = 0;
    int particles = 0;
};

enum class InspectorTab { Scene, Statics, Prefs, Log };

class Inspector {
public:
    static constexpr std::size_t kLogLinesKept = 500;

    explicit Inspector(Engine& engine) : engine_(engine) {}

    bool visible() const { return visible_; }
    void setVisible(bool on) { visible_ = on; }
    void toggle() { visible_ = !visible_; }

    GameObject* selected() const { return selected_.get(); }
    void select(GameObject* object) { selected_ = object; }

    void setFrameInfo(const InspectorFrameInfo& info) { frame_ = info; }
    // Brings a tab to the front at the next draw.
    void showTab(InspectorTab tab) { wantedTab_ = tab; wantTab_ = true; }

    // Draws the window when visible; closing it hides the inspector.
    void draw();

private:
    void drawSceneTab();
    void drawObjectNode(GameObject& object);
    void drawSelected(GameObject& object);
    void drawComponent(Component& component, std::size_t index);
    void drawStaticsTab();
    void drawPrefsTab();
    void drawLogTab();
    void pullLog();
    bool beginTab(const char* label, InspectorTab tab);

    // Shows a reflected field and writes it back when the user changed it.
    static void editField(const FieldInfo& field, void* self);
    static void methodButtons(const TypeInfo& type, void* self);

    Engine& engine_;
    bool visible_ = false;
    Ref<GameObject> selected_;
    InspectorFrameInfo frame_;
    std::deque<LogLine> log_;
    std::size_t logNext_ = 0;
    bool logFollow_ = true;
    std::string newPrefKey_;
    std::string newPrefValue_;
    int newPrefType_ = 0;
    InspectorTab wantedTab_ = InspectorTab::Scene;
    bool wantTab_ = false;
};

}  // namespace engine
