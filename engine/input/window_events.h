#pragma once
// What the window reports each frame, in plain values.
#include <vector>

namespace engine {

enum class PointerKind { Down, Move, Up };

// Mouse and touch are one finger. Pixels of the window with (0, 0) at the bottom left, y up.
// Move is reported only while the pointer is down.
struct PointerEvent {
    PointerKind kind = PointerKind::Down;
    float x = 0.0f;
    float y = 0.0f;
    friend bool operator==(const PointerEvent&, const PointerEvent&) = default;
};

enum class Key { Space, F1, Escape };

struct KeyEvent {
    Key key = Key::Space;
    bool pressed = true;  // false: released
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// Everything that arrived since the previous poll.
struct WindowEvents {
    std::vector<PointerEvent> pointer;
    std::vector<KeyEvent> keys;
    bool closeRequested = false;
    bool focusLost = false;
    bool focusGained = false;
    bool resized = false;

    void clear() {
        pointer.clear();
        keys.clear();
        closeRequested = focusLost = focusGained = resized = false;
    }
};

}  // namespace engine
