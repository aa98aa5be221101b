#pragma once
// Opening the window is the slow part of a windowed start (the display, the GL driver, shaders,
// the UI's fonts): it can run on a thread of its own while the game gets ready, and the thread
// that draws takes the result over, GL context and all.
#include <chrono>
#include <memory>
#include <thread>

#include "engine/render/window.h"

namespace engine {

class Renderer;
class UiLayer;

// Seconds since the opening began.
struct WindowStartTimes {
    double window = 0.0;    // the window and its GL context are up
    double renderer = 0.0;  // its shaders built
    double ui = 0.0;        // the UI layer with its fonts
};

struct OpenedWindow {
    // All three, or none when no window or GL context can be made (logged). Destroy the UI
    // layer first and the window last, with the context current.
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<UiLayer> ui;
    std::chrono::steady_clock::time_point began;
    WindowStartTimes times;

    OpenedWindow();
    ~OpenedWindow();
    OpenedWindow(OpenedWindow&&) noexcept;
    OpenedWindow& operator=(OpenedWindow&&) noexcept;
    explicit operator bool() const { return window && renderer && ui; }
};

// Opens the window here, its fonts rasterised on a second thread meanwhile. The context stays
// current on this thread.
OpenedWindow openWindowNow(const WindowOptions& options = {});

class WindowStart {
public:
    // Starts opening at once.
    static std::shared_ptr<WindowStart> begin(const WindowOptions& options = {});
    // Waits for the opening to finish (at most once; empty after) and makes the context current
    // on the calling thread.
    OpenedWindow take();
    // Closes a window nobody took.
    ~WindowStart();
    WindowStart(const WindowStart&) = delete;
    WindowStart& operator=(const WindowStart&) = delete;

private:
    WindowStart() = default;
    OpenedWindow opened_;
    std::thread opener_;
};

}  // namespace engine
