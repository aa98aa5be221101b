#pragma once
// The input verbs as game code calls them, on the running engine's input module.
#include <glm/vec3.hpp>

#include "engine/input/window_events.h"

namespace engine {

class Input {
public:
    // Screen pixels, y up; z is always 0.
    static glm::vec3 mousePosition();
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
};

}  // namespace engine
