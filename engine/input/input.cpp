/*
 * Forwards static input calls to the input module of the current engine. Without an engine or
 * module the answers are neutral, false or a zero position, so callers need no check of their own.
 */
#include "engine/input/input.h"

#include "engine/input/input_module.h"
#include "engine/runtime/engine.h"

namespace engine {
namespace {

// Looked up on every call and not kept, so a change of current engine takes effect at the next
// call.
const InputModule* input() {
    Engine* e = Engine::current();
    return e ? InputModule::of(*e) : nullptr;
}

}  // namespace

// Zero is also the bottom left corner, so the result alone does not tell a missing module from a
// pointer there.
glm::vec3 Input::mousePosition() {
    const InputModule* m = input();
    return m ? glm::vec3(m->position(), 0.0f) : glm::vec3(0.0f);
}

bool Input::GetMouseButtonDown(int button) {
    const InputModule* m = input();
    return m && m->GetMouseButtonDown(button);
}

bool Input::GetMouseButton(int button) {
    const InputModule* m = input();
    return m && m->GetMouseButton(button);
}

bool Input::GetMouseButtonUp(int button) {
    const InputModule* m = input();
    return m && m->GetMouseButtonUp(button);
}

bool Input::GetKey(Key key) {
    const InputModule* m = input();
    return m && m->GetKey(key);
}

bool Input::GetKeyDown(Key key) {
    const InputModule* m = input();
    return m && m->GetKeyDown(key);
}

bool Input::GetKeyUp(Key key) {
    const InputModule* m = input();
    return m && m->GetKeyUp(key);
}

}  // namespace engine
