#pragma once
// The SDL side of a Window, for the UI layer inside engine/render only.
#include <functional>

struct SDL_Window;
union SDL_Event;

namespace engine {

class Window;

struct WindowAccess {
    static SDL_Window* sdlWindow(Window& window);
    static void* glContext(Window& window);
    // Sees every SDL event before the window translates it.
    static void setRawEventListener(Window& window, std::function<void(const SDL_Event&)> listener);
};

}  // namespace engine
