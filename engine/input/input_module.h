#pragma once
// Pointer and key input. The window and the automation driver queue pointer events; at the start
// of each frame the queue is played in order: a press goes first to the UI (through uiHitTest),
// else to the nearest collider under the main camera's ray, which gets OnMouseDown, then
// OnMouseDrag every later frame while held, then OnMouseUp wherever the pointer is released.
// Presses the UI does not take also drive the swipe recognisers.
#include <array>
#include <cstddef>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/object/ref.h"
#include "engine/input/window_events.h"
#include "engine/runtime/engine_module.h"

namespace engine {

class Collider;
class Component;
class Engine;
class GameObject;
class SwipeGesture;

class InputModule : public EngineModule {
public:
    explicit InputModule(Engine& engine);
    ~InputModule() override;
    const char* moduleName() const override { return "input"; }
    void beginFrame() override;

    static InputModule* of(Engine& engine);

    // Screen pixels, (0, 0) at the bottom left, y up. Played at the start of the next frame.
    void QueuePointer(PointerKind kind, float x, float y);
    void QueuePointer(const PointerEvent& event) { QueuePointer(event.kind, event.x, event.y); }
    void SetKey(Key key, bool pressed);

    glm::vec2 position() const { return position_; }
    // Only button 0 (the finger) exists.
    bool GetMouseButtonDown(int button) const { return button == 0 && wentDown_; }
    bool GetMouseButton(int button) const { return button == 0 && held_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && wentUp_; }
    bool GetKey(Key key) const { return keyState(key).held; }
    bool GetKeyDown(Key key) const { return keyState(key).down; }
    bool GetKeyUp(Key key) const { return keyState(key).up; }

    // The press in progress was taken by a UI widget.
    bool pressTakenByUi() const { return held_ && uiPress_; }
    // The object that got OnMouseDown for the press in progress, if any.
    GameObject* pressedObject() const;

    // Installed by the UI: true when a widget takes the press. The moves and the release of a
    // press it took come to it as well, and nothing else sees them.
    std::function<bool(const PointerEvent&)> uiHitTest;

    void addGesture(SwipeGesture* gesture);
    void removeGesture(SwipeGesture* gesture);

private:
    struct KeyState {
        bool held = false, down = false, up = false;
    };
    static constexpr std::size_t kKeySlots = 16;
    const KeyState& keyState(Key key) const;

    void play(const PointerEvent& e);
    void press(const PointerEvent& e);
    void move(const PointerEvent& e);
    void release(const PointerEvent& e);
    void sendToPressed(void (*call)(Component&));
    void addAutomationCommands();

    Engine& engine_;
    std::vector<PointerEvent> queue_, playing_;
    std::vector<KeyEvent> keyQueue_, keysPlaying_;
    std::array<KeyState, kKeySlots> keys_{};
    std::vector<SwipeGesture*> gestures_;
    std::vector<SwipeGesture*> gestureScratch_;
    Ref<Collider> pressed_;
    glm::vec2 position_{0.0f};
    bool held_ = false;
    bool wentDown_ = false;
    bool wentUp_ = false;
    bool uiPress_ = false;
};

}  // namespace engine
