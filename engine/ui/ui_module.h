#pragma once
// The UI service: lays out the canvases at the end of each frame, routes pointer presses to the
// topmost widget, builds the draw list for the renderer, and adds the automation commands
// "click" and "ui". It installs itself as the input module's UI hook, so window presses reach the
// widgets before the 3D scene; HandlePointer can also be called directly.
//
// Pointer routing: a press goes to the topmost active widget under it that takes presses (a
// Graphic with raycastTarget, a Selectable or a ScrollRect); the press belongs to the nearest
// selectable at or above that widget. A widget that is not interactable refuses the press but
// still covers what is under it. A click is a press and a release over the same button.
#include <glm/vec2.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/runtime/engine_module.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_types.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace engine::ui {

class Canvas;
class ImmediateText;
class Selectable;
class ScrollRect;
class Button;
class RectTransform;

struct UiHit {
    GameObject* object = nullptr;      // the topmost widget under the point
    Selectable* selectable = nullptr;  // who would take the press (nearest at or above object)
    ScrollRect* scroll = nullptr;      // the scroll view that would take a drag
    explicit operator bool() const { return object != nullptr; }
};

// A widget's place on screen: its rect in pixels before rotation, and the rotation.
struct ScreenPlacement {
    Rect rect;
    float rotation = 0.0f;
    bool valid = false;  // false when the object is not under a canvas
};

class UiModule : public EngineModule {
public:
    explicit UiModule(Engine& engine);
    ~UiModule() override;
    const char* moduleName() const override { return "ui"; }
    void lateFrame() override;

    // Brings the layout up to date now: root canvas transforms, tints, sliders and scroll views
    // every time; widget transforms only under rects that changed, or everywhere after the
    // hierarchy or the screen changed.
    void UpdateLayout();

    // A pointer report in screen pixels; true when the UI took it (then the 3D scene must not).
    // Moves and the release of a press the UI took return true as well.
    bool HandlePointer(UiPointer kind, float x, float y);
    bool HandlePointer(UiPointer kind, glm::vec2 p) { return HandlePointer(kind, p.x, p.y); }
    bool pointerCaptured() const { return pressActive_; }

    // The topmost widget under a screen point (pure: nothing changes).
    UiHit HitTest(glm::vec2 screen) const;
    bool IsPointerOverUi(glm::vec2 screen) const { return static_cast<bool>(HitTest(screen)); }

    // Where an object under a canvas sits on screen now.
    ScreenPlacement PlacementOf(const GameObject& object) const;

    // The frame's UI in drawing order; out is cleared first and its capacity reused.
    void BuildDrawList(std::vector<UiDrawCommand>& out);

    // Root canvases in drawing order (sorting order, then creation order).
    std::vector<Canvas*> RootCanvases() const;

    // Checks that a click on the button at path would reach it; empty when it would, otherwise
    // why not ("... is hidden", "... is not interactable", "... is covered by ...").
    std::string ClickProblem(const std::string& path) const;

    // Registration, called by the components.
    void add(Canvas* c);
    void remove(Canvas* c);
    void add(ImmediateText* t);
    void remove(ImmediateText* t);
    long long nextCanvasOrder() { return ++canvasOrder_; }
    void forgetPress(const Selectable* s);
    void markLayoutDirty(RectTransform* rect);

private:
    void sortCanvases() const;
    void placeRootCanvases(const std::vector<Canvas*>& canvases, glm::vec2 screen);
    void collectFrameWidgets();
    void refreshFrameWidgets();
    void layoutEverything(const std::vector<Canvas*>& canvases, glm::vec2 screen);
    void layoutDirtyRects(glm::vec2 screen);
    bool laidOutRoot(const Canvas* canvas) const;
    // The click command: a press on the button's centre, and a frame later a release where the
    // button is by then. Returns where it pressed; throws what kept the click from going in.
    glm::vec2 clickButton(const std::string& path);
    std::string clickProblemOf(const GameObject& object, const std::string& path) const;
    // A pointer report as the window would make it (the click command).
    void press(UiPointer kind, glm::vec2 p);

    Engine& engine_;
    mutable std::vector<Canvas*> canvases_;
    // Reused by the layout pass so a steady frame allocates nothing.
    std::vector<Canvas*> layoutCanvases_;
    bool layingOut_ = false;
    // What the last layout saw: a change of either lays out every widget again.
    std::uint64_t laidOutStructure_ = 0;
    std::uint64_t collectedStructure_ = 0;
    glm::vec2 laidOutScreen_{-1.0f};
    bool layoutAll_ = true;
    std::vector<Ref<RectTransform>> dirtyRects_;
    // The sliders, scroll bars and scroll views shown, in tree order; they refresh every frame.
    struct FrameWidget {
        Ref<Selectable> selectable;
        Ref<ScrollRect> scroll;
    };
    std::vector<FrameWidget> frameWidgets_;
    mutable bool canvasesSorted_ = false;
    std::vector<ImmediateText*> immediateTexts_;
    long long canvasOrder_ = 0;
    std::size_t lastDrawCount_ = 64;

    // The press in progress.
    bool pressActive_ = false;
    Ref<Selectable> pressed_;
    Ref<ScrollRect> dragScroll_;
    bool scrolling_ = false;
    glm::vec2 pressPosition_{0.0f};
    glm::vec2 lastPosition_{0.0f};
};

}  // namespace engine::ui
