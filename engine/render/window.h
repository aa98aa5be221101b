#pragma once
// The game's window with its OpenGL 3.3 context: portrait by default, resizable, high-DPI
// aware. F11 or Alt+Enter toggles fullscreen.
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/input/window_events.h"

namespace engine {

struct WindowOptions {
    int width = 540;
    int height = 960;
    std::string title = "tintoss";
    bool resizable = true;
    bool visible = true;
    bool fullscreen = false;
    bool vsync = true;
    int multisamples = 4;  // 0: no anti-aliasing
    // SDL's "offscreen" video driver: a real GL context without a screen (tests, screenshots).
    bool offscreen = false;
};

class Window {
public:
    // Empty when no window or GL 3.3 context can be made; the reason is logged.
    // One window at a time.
    static std::unique_ptr<Window> open(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Gathers everything that happened since the previous call. Call once per frame.
    const WindowEvents& pollEvents();
    bool keyHeld(Key key) const;

    // Shows the frame drawn since the last call, then waits out the frame-rate cap.
    void present();

    glm::ivec2 size() const;          // window pixels: the space of pointer events and UI
    glm::ivec2 drawableSize() const;  // framebuffer pixels (larger on high-DPI screens)
    bool hasFocus() const;
    bool isFullscreen() const;
    void setFullscreen(bool on);
    void setTitle(std::string_view title);
    // Frames per second at most; 0 or less: as often as vsync lets.
    void setTargetFrameRate(int framesPerSecond);
    // Whether the screen may dim and sleep while the game runs.
    void setScreenSleepAllowed(bool allowed);
    void makeCurrent();
    // Leaves the context current on no thread, so another thread can make it its own.
    void releaseContext();

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    friend struct WindowAccess;
};

}  // namespace engine
