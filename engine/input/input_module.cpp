/*
 * Plays queued input once a frame. beginFrame clears the one-frame flags, applies key events, then
 * passes pointer events to play, which hands them to press, move or release. These share held_,
 * uiPress_ and pressed_: press decides whether the UI or the world owns the pointer, and move and
 * release follow that choice until the press ends.
 */
#include "engine/input/input_module.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/automation/driver.h"
#include "engine/camera/camera.h"
#include "engine/input/swipe_gesture.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/engine.h"

namespace engine {

InputModule::InputModule(Engine& engine) : engine_(engine) { addAutomationCommands(); }

InputModule::~InputModule() = default;

InputModule* InputModule::of(Engine& engine) { return engine.module<InputModule>(); }

// A key beyond the table reads as not held, down or up, matching beginFrame, which skips its
// events.
const InputModule::KeyState& InputModule::keyState(Key key) const {
    static const KeyState kNone;
    const auto i = static_cast<std::size_t>(key);
    return i < keys_.size() ? keys_[i] : kNone;
}

// Dropping NaN and infinity here keeps them out of position_, the ray and the gestures.
void InputModule::QueuePointer(PointerKind kind, float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    queue_.push_back({kind, x, y});
}

void InputModule::SetKey(Key key, bool pressed) { keyQueue_.push_back({key, pressed}); }

// Null between presses, and during a press that the UI took or that hit no collider.
GameObject* InputModule::pressedObject() const {
    const Collider* c = pressed_.get();
    return held_ && c ? c->gameObject() : nullptr;
}

void InputModule::addGesture(SwipeGesture* gesture) {
    if (std::find(gestures_.begin(), gestures_.end(), gesture) == gestures_.end()) gestures_.push_back(gesture);
}

void InputModule::removeGesture(SwipeGesture* gesture) { std::erase(gestures_, gesture); }

void InputModule::beginFrame() {
    // Down and up flags last a single frame, so they are cleared before the new events are played.
    wentDown_ = wentUp_ = false;
    for (KeyState& k : keys_) k.down = k.up = false;
    keysPlaying_.swap(keyQueue_);
    keyQueue_.clear();
    for (const KeyEvent& k : keysPlaying_) {
        const auto i = static_cast<std::size_t>(k.key);
        if (i >= keys_.size()) continue;
        KeyState& s = keys_[i];
        // Compared with the held state, so a repeated press gives no second down. A press and
        // release queued for the same frame set both down and up and leave held false.
        if (k.pressed && !s.held) s.down = true;
        if (!k.pressed && s.held) s.up = true;
        s.held = k.pressed;
    }
    // Events queued while playing (by a handler) wait for the next frame.
    playing_.swap(queue_);
    queue_.clear();
    // Handlers called from here may queue events; these land in queue_, so playing_ is not resized
    // under the loop.
    for (const PointerEvent& e : playing_) play(e);
    playing_.clear();
    // One drag a frame, however many moves were played and even if the pointer stood still. The
    // frame of the press is left out.
    if (held_ && !uiPress_ && !wentDown_) sendToPressed([](Component& c) { c.OnMouseDrag(); });
}

void InputModule::play(const PointerEvent& e) {
    switch (e.kind) {
        case PointerKind::Down:
            if (held_) release(e);  // a lost release: finish the old press first
            press(e);
            break;
        case PointerKind::Move:
            // Without a press the move still updates the position below, but no object or gesture
            // hears of it.
            if (held_) move(e);
            position_ = {e.x, e.y};
            break;
        case PointerKind::Up:
            // An up without a press is ignored, position included.
            if (held_) release(e);
            break;
    }
}

void InputModule::press(const PointerEvent& e) {
    held_ = true;
    wentDown_ = true;
    position_ = {e.x, e.y};
    // Cleared first, so a press that the UI takes or that hits nothing does not keep an earlier
    // collider.
    pressed_.reset();
    uiPress_ = uiHitTest && uiHitTest(e);
    if (uiPress_) return;
    // Without a camera or physics world pressed_ stays empty, but the gestures still get the
    // press.
    if (const Camera* camera = Camera::main()) {
        RaycastHit hit;
        PhysicsWorld* physics = PhysicsWorld::of(engine_);
        if (physics && physics->Raycast(camera->ScreenPointToRay(glm::vec2(e.x, e.y)), hit, std::numeric_limits<float>::infinity()))
            pressed_.reset(hit.collider);
    }
    sendToPressed([](Component& c) { c.OnMouseDown(); });
    // A recogniser may add or remove gestures while it is called, so the loop walks a copy, and
    // the search in the live list skips those removed meanwhile.
    gestureScratch_ = gestures_;
    const double now = engine_.clock().unscaledTime();
    for (SwipeGesture* g : gestureScratch_)
        if (std::find(gestures_.begin(), gestures_.end(), g) != gestures_.end()) g->PointerDown(position_, now);
}

void InputModule::move(const PointerEvent& e) {
    position_ = {e.x, e.y};
    if (uiPress_) {
        // The answer is ignored: the UI owns this press until its release.
        if (uiHitTest) uiHitTest(e);
        return;
    }
    gestureScratch_ = gestures_;
    const double now = engine_.clock().unscaledTime();
    for (SwipeGesture* g : gestureScratch_)
        if (std::find(gestures_.begin(), gestures_.end(), g) != gestures_.end()) g->PointerMoved(position_, now);
}

void InputModule::release(const PointerEvent& e) {
    // Changed before any handler runs, so OnMouseUp already sees the button as up and
    // pressedObject() as null.
    held_ = false;
    wentUp_ = true;
    position_ = {e.x, e.y};
    if (uiPress_) {
        uiPress_ = false;
        if (uiHitTest) uiHitTest(e);
        return;
    }
    // Must come before the reset below, as it finds its receivers through pressed_.
    sendToPressed([](Component& c) { c.OnMouseUp(); });
    pressed_.reset();
    gestureScratch_ = gestures_;
    const double now = engine_.clock().unscaledTime();
    for (SwipeGesture* g : gestureScratch_)
        if (std::find(gestures_.begin(), gestures_.end(), g) != gestures_.end()) g->PointerUp(position_, now);
}

// The collider's object hears about its press, and so does its body's object when the collider
// sits on a child.
void InputModule::sendToPressed(void (*call)(Component&)) {
    Collider* collider = pressed_.get();
    if (!collider) return;
    Rigidbody* body = collider->attachedRigidbody();
    GameObject* receivers[2] = {collider->gameObject(), body ? body->gameObject() : nullptr};
    // When the body sits on the collider's own object, the call must not go out twice.
    if (receivers[1] == receivers[0]) receivers[1] = nullptr;
    for (GameObject* receiver : receivers) {
        if (!receiver) continue;
        const Ref<GameObject> alive(receiver);
        const auto& components = receiver->components();
        // A called component may destroy the receiver or add components, so alive is tested before
        // the list is touched, and the size and element are read anew each turn instead of through
        // iterators.
        for (std::size_t i = 0; alive && i < components.size(); ++i) {
            Component* c = components[i].get();
            if (c->pendingDestroy() || !c->isActiveAndEnabled()) continue;
            call(*c);
        }
    }
}

}  // namespace engine
