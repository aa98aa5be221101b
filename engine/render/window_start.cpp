#include "engine/render/window_start.h"

#include <SDL.h>

#include <future>
#include <utility>

#include "engine/render/renderer.h"
#include "engine/render/ui_fonts.h"
#include "engine/render/ui_layer.h"

namespace engine {
namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

OpenedWindow::OpenedWindow() = default;
OpenedWindow::OpenedWindow(OpenedWindow&&) noexcept = default;
OpenedWindow& OpenedWindow::operator=(OpenedWindow&&) noexcept = default;

OpenedWindow::~OpenedWindow() {
    if (!window) return;
    window->makeCurrent();  // the renderer and the UI layer free GL objects of this context
    ui.reset();
    renderer.reset();
}

OpenedWindow openWindowNow(const WindowOptions& options) {
    OpenedWindow opened;
    opened.began = std::chrono::steady_clock::now();
    // Made for one framebuffer pixel per window pixel (X11 always, most screens); the UI layer
    // makes them again for a denser screen.
    auto fonts = std::async(std::launch::async, [] { return buildUiFontAtlas(1.0f); });
    opened.window = Window::open(options);
    if (!opened.window) return {};
    opened.times.window = secondsSince(opened.began);
    opened.renderer = Renderer::create(*opened.window);
    if (!opened.renderer) return {};
    opened.times.renderer = secondsSince(opened.began);
    opened.ui = UiLayer::create(*opened.window, opened.renderer->textures(), fonts.get());
    if (!opened.ui) return {};
    opened.times.ui = secondsSince(opened.began);
    return opened;
}

std::shared_ptr<WindowStart> WindowStart::begin(const WindowOptions& options) {
    std::shared_ptr<WindowStart> start(new WindowStart());
    start->opener_ = std::thread([self = start.get(), options] {
        self->opened_ = openWindowNow(options);
        if (self->opened_.window) self->opened_.window->releaseContext();
        // SDL keeps per-thread data (its error text) that only its own threads free at exit.
        SDL_TLSCleanup();
    });
    return start;
}

OpenedWindow WindowStart::take() {
    if (opener_.joinable()) opener_.join();
    OpenedWindow opened = std::move(opened_);
    opened_ = {};
    if (opened.window) opened.window->makeCurrent();
    return opened;
}

WindowStart::~WindowStart() {
    if (opener_.joinable()) opener_.join();
}

}  // namespace engine
