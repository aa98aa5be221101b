/*
 * Opens an SDL window with an OpenGL 3.3 core context and turns SDL's event queue into one
 * WindowEvents record per frame. Window::open starts video and then builds an Impl that owns the
 * window, the context and the video subsystem, so each later failure cleans up through its
 * destructor. pollEvents empties the record, shows each SDL event to the raw listener and then to
 * Impl::handle, which notes keys and window changes itself and sends mouse and finger events
 * through the PointerTranslator. present swaps the buffers and sleeps out the frame-rate cap,
 * measured from the end of the previous call.
 */
#include "engine/render/window.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

#include <SDL.h>

#include "engine/log/log.h"
#include "engine/render/gl_api.h"
#include "engine/render/pointer_translator.h"
#include "engine/render/sdl_start_lock.h"
#include "engine/render/window_access.h"

namespace engine {
namespace {

// Used twice: as the hint value that picks the driver, and as the name the running driver must
// report afterwards.
constexpr const char* kOffscreenDriver = "offscreen";

// Starts SDL video, on the offscreen driver when asked, without leaving that choice behind
// for whoever starts video next.
bool startVideo(bool offscreen) {
    // Held until the function returns, so setting the driver hint, starting video and putting the
    // hint back are one step for whoever else takes this lock.
    const auto lock = lockSdlStartUp();
    // ImGui's SDL back end sets this when the UI layer starts, perhaps while the sound device
    // starts on another thread; SDL's hints have no lock, and setting the value they already
    // hold changes nothing another thread reads.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (!offscreen) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::error(std::string("window: SDL video does not start: ") + SDL_GetError());
            return false;
        }
        return true;
    }
    const char* previous = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // Copied, because the string belongs to SDL and setting the hint anew can free it.
    const std::string kept = previous != nullptr ? previous : "";
    // Override priority, since a plain set would lose to a driver named in the environment.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, kOffscreenDriver, SDL_HINT_OVERRIDE);
    const bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    // Put back before the result is checked, so a failed start restores the hint too. A hint that
    // had no value is reset rather than set to an empty string.
    if (previous != nullptr) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, kept.c_str(), SDL_HINT_OVERRIDE);
    } else {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    if (!ok) {
        Log::error(std::string("window: SDL offscreen video does not start: ") + SDL_GetError());
        return false;
    }
    // SDL counts subsystem starts: if video was already up, the call above succeeds and the old
    // driver stays, whatever the hint said. Only the driver's name shows that. The quit below
    // gives back the one count taken here.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::string(driver) != kOffscreenDriver) {
        Log::error("window: offscreen asked for, but video already runs on another driver");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    return true;
}

// SDL keeps these attributes globally and reads them when a window and its context are created, so
// this runs before each attempt. The reset drops what an earlier attempt asked for. With samples 4
// it asks for one multisample buffer of 4 samples; 0 or less asks for none.
void requestContext(int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

// Keys that give nullopt here are dropped by handleKey. The result also indexes Impl::held, so a
// new key needs a slot there as well.
std::optional<Key> reportedKey(SDL_Keycode code) {
    switch (code) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_F1: return Key::F1;
        case SDLK_ESCAPE: return Key::Escape;
        default: return std::nullopt;
    }
}

// KMOD_ALT holds the bits of both Alt keys, so either one makes Return a toggle.
bool isFullscreenToggle(const SDL_KeyboardEvent& key) {
    return key.keysym.sym == SDLK_F11 || (key.keysym.sym == SDLK_RETURN && (key.keysym.mod & KMOD_ALT) != 0);
}

// Only converts the type: y still counts down from the top, as SDL reports it.
glm::vec2 topLeft(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

}  // namespace

// Members are built in the order they stand here: events has to come before pointer, whose
// initializer uses events.pointer.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    WindowEvents events;
    PointerTranslator pointer{events.pointer};
    // Indexed by Key. Unlike events, it lives on from poll to poll, which is what keyHeld needs.
    std::array<bool, 3> held{};
    std::function<void(const SDL_Event&)> rawListener;
    int targetFrameRate = 0;
    // Performance counter ticks at the end of the last present; 0 means nothing was presented yet.
    Uint64 lastPresent = 0;

    // The context goes before its window, and video last. Either pointer is null when open gave up
    // half-way, so both are checked.
    ~Impl() {
        if (context != nullptr) SDL_GL_DeleteContext(context);
        if (window != nullptr) SDL_DestroyWindow(window);
        const auto lock = lockSdlStartUp();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    glm::ivec2 size() const {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return {w, h};
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT: events.closeRequested = true; break;
            case SDL_WINDOWEVENT: handleWindowEvent(e.window); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the finger events tell it already
                pointer.mouseButton(e.type == SDL_MOUSEBUTTONDOWN, e.button.button == SDL_BUTTON_LEFT,
                                    topLeft(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                pointer.mouseMoved(topLeft(e.motion.x, e.motion.y));
                break;
            // SDL gives finger positions as fractions of the window, 0 to 1, not in pixels like
            // the mouse. They are passed on unscaled.
            case SDL_FINGERDOWN: pointer.fingerDown(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y}); break;
            case SDL_FINGERMOTION: pointer.fingerMoved(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y}); break;
            case SDL_FINGERUP: pointer.fingerUp(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y}); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: handleKey(e.key); break;
            default: break;
        }
    }

    void handleWindowEvent(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_CLOSE: events.closeRequested = true; break;
            // The press in progress and the held keys end with the focus, so keyHeld answers false
            // until a key is pressed again.
            case SDL_WINDOWEVENT_FOCUS_LOST:
                events.focusLost = true;
                pointer.cancel();
                held.fill(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED: events.focusGained = true; break;
            case SDL_WINDOWEVENT_MINIMIZED: events.focusLost = true; break;
            // Also sent when the program itself changes the size, for example by switching to
            // fullscreen.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                events.resized = true;
                pointer.setWindowSize(size());
                break;
            default: break;
        }
    }

    // A key kept down sends further key-down events with repeat set. They are ignored here, so
    // holding F11 toggles once and holding Space reports one press. The toggling press itself is
    // not reported to the game.
    void handleKey(const SDL_KeyboardEvent& key) {
        const bool pressed = key.type == SDL_KEYDOWN;
        if (pressed && key.repeat == 0 && isFullscreenToggle(key)) {
            setFullscreen(!isFullscreen());
            return;
        }
        const auto reported = reportedKey(key.keysym.sym);
        if (!reported || key.repeat != 0) return;
        held[static_cast<std::size_t>(*reported)] = pressed;
        events.keys.push_back({*reported, pressed});
    }

    // The desktop fullscreen flag contains the plain fullscreen bit, so this test is true for both
    // kinds.
    bool isFullscreen() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }

    void setFullscreen(bool on) {
        if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            Log::warning(std::string("window: cannot switch fullscreen: ") + SDL_GetError());
        }
    }
};

std::unique_ptr<Window> Window::open(const WindowOptions& options) {
    if (options.width <= 0 || options.height <= 0) {
        Log::error("window: size must be positive, got " + std::to_string(options.width) + "x" +
                   std::to_string(options.height));
        return nullptr;
    }
    if (!startVideo(options.offscreen)) return nullptr;
    auto impl = std::make_unique<Impl>();  // from here on, Impl shuts video down again

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // Anti-aliasing is a wish: when no such buffer exists, take a plain one.
    for (const int samples : {options.multisamples, 0}) {
        // With 4 samples asked for, the rounds are 4 and then 0. With 0 asked for, the first round
        // is already the plain one and the break at the end prevents a second, equal try.
        requestContext(samples);
        impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, flags);
        if (impl->window != nullptr) impl->context = SDL_GL_CreateContext(impl->window);
        if (impl->context != nullptr) break;
        // The window cannot be kept for the next round, because its pixel format was chosen from
        // the old attributes. Setting it to null keeps ~Impl from destroying it twice.
        if (impl->window != nullptr) SDL_DestroyWindow(impl->window);
        impl->window = nullptr;
        if (samples == 0) break;
    }
    if (impl->context == nullptr) {
        Log::error(std::string("window: no OpenGL 3.3 context: ") + SDL_GetError());
        return nullptr;
    }
    // The swap interval and glGetString below act on the current context.
    SDL_GL_MakeCurrent(impl->window, impl->context);
    if (options.vsync && SDL_GL_SetSwapInterval(1) != 0) {
        Log::info(std::string("window: no vsync here: ") + SDL_GetError());
    } else if (!options.vsync) {
        SDL_GL_SetSwapInterval(0);
    }
    // Later sizes arrive with events; the first one has to be set by hand.
    impl->pointer.setWindowSize(impl->size());
    Log::info(std::string("window: ") + SDL_GetCurrentVideoDriver() + " video, OpenGL " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // The constructor is private, out of reach of make_unique.
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here because unique_ptr can delete Impl only where the type is complete.
Window::~Window() = default;

// The returned record is reused: the next call clears it. A key pressed and released between two
// calls leaves two entries in keys, in order, and is not held afterwards.
const WindowEvents& Window::pollEvents() {
    impl_->events.clear();
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        if (impl_->rawListener) impl_->rawListener(e);
        impl_->handle(e);
    }
    return impl_->events;
}

bool Window::keyHeld(Key key) const { return impl_->held[static_cast<std::size_t>(key)]; }

void Window::present() {
    SDL_GL_SwapWindow(impl_->window);
    if (impl_->targetFrameRate > 0) {
        const Uint64 frequency = SDL_GetPerformanceFrequency();
        // All in counter ticks. At 1,000,000,000 ticks a second and a cap of 120, the period is
        // 8,333,333; after 5,000,000 elapsed, the remaining 3,333,333 become a delay of 3 ms,
        // rounded down.
        const Uint64 period = frequency / static_cast<Uint64>(impl_->targetFrameRate);
        const Uint64 elapsed = SDL_GetPerformanceCounter() - impl_->lastPresent;
        if (impl_->lastPresent != 0 && elapsed < period) {
            SDL_Delay(static_cast<Uint32>((period - elapsed) * 1000 / frequency));
        }
    }
    // Taken after the sleep, and without a cap too, so a cap set later has a real frame to measure
    // from.
    impl_->lastPresent = SDL_GetPerformanceCounter();
}

glm::ivec2 Window::size() const { return impl_->size(); }

glm::ivec2 Window::drawableSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return {w, h};
}

bool Window::hasFocus() const { return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_INPUT_FOCUS) != 0; }
bool Window::isFullscreen() const { return impl_->isFullscreen(); }
void Window::setFullscreen(bool on) { impl_->setFullscreen(on); }
// Copied, since a string_view need not end in the null that SDL expects.
void Window::setTitle(std::string_view title) { SDL_SetWindowTitle(impl_->window, std::string(title).c_str()); }
void Window::setTargetFrameRate(int framesPerSecond) { impl_->targetFrameRate = framesPerSecond; }

void Window::setScreenSleepAllowed(bool allowed) {
    if (allowed) {
        SDL_EnableScreenSaver();
    } else {
        SDL_DisableScreenSaver();
    }
}

void Window::makeCurrent() { SDL_GL_MakeCurrent(impl_->window, impl_->context); }
// Call it on the thread that holds the context: a context is current on one thread at a time, and
// this lets go of the caller's.
void Window::releaseContext() { SDL_GL_MakeCurrent(impl_->window, nullptr); }

SDL_Window* WindowAccess::sdlWindow(Window& window) { return window.impl_->window; }
void* WindowAccess::glContext(Window& window) { return window.impl_->context; }
// Replaces the previous listener; an empty function turns listening off.
void WindowAccess::setRawEventListener(Window& window, std::function<void(const SDL_Event&)> listener) {
    window.impl_->rawListener = std::move(listener);
}

}  // namespace engine
