/*
 * Runs the windowed game from the opened window to the saved prefs. RunWindowApp gives up before
 * the game starts when WindowApp::open fails; otherwise run repeats one order: window events,
 * screen size, driver requests, the engine's frame, driver answers, drawing, screenshots, present.
 * Requests come before the engine's frame so that their input counts in it, and screenshots come
 * before present, while the drawn picture is still in the back buffer. The platform and the
 * automation driver hold callbacks that point into this object, so shutDown replaces them before
 * it goes away.
 */
#include "engine/render/window_app.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_module.h"
#include "engine/automation/driver.h"
#include "engine/input/input_module.h"
#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/render/driver_socket.h"
#include "engine/render/inspector.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_to_render.h"
#include "engine/render/screenshot.h"
#include "engine/render/ui_layer.h"
#include "engine/render/ui_to_painter.h"
#include "engine/render/window.h"
#include "engine/render/window_driver.h"
#include "engine/render/window_start.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui_module.h"

namespace engine {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Without vsync (a virtual display, or a driver that ignores it) and without a rate asked for
// by the game, the loop still leaves the machine some breath.
constexpr int kFrameRateCeiling = 120;

glm::vec2 asVec2(glm::ivec2 v) { return {static_cast<float>(v.x), static_cast<float>(v.y)}; }

// Up leaves the switch and shares the last return, so the function has an answer on each path
// without a default case.
ui::UiPointer uiPointerOf(PointerKind kind) {
    switch (kind) {
        case PointerKind::Down: return ui::UiPointer::Down;
        case PointerKind::Move: return ui::UiPointer::Move;
        case PointerKind::Up: break;
    }
    return ui::UiPointer::Up;
}

class WindowApp {
public:
    // Engine and options are kept as references and must outlive the app.
    WindowApp(Engine& engine, const CommandLine& options) : engine_(engine), options_(options), inspector_(engine) {}

    bool open(const std::shared_ptr<WindowStart>& start);
    int run(const std::function<void()>& startGame);

private:
    void addInspectorCommand();
    bool handleEvents(const WindowEvents& events);
    void handleKey(const KeyEvent& key);
    void feedPointer(const PointerEvent& windowEvent);
    void followScreenSize();
    void drawFrame();
    void afterDrawing();
    void afterFirstFrame();
    std::string writeScreenshot(const std::string& path, int& width, int& height);
    void shutDown();
    // The engine's clock, which the command line's screenshot and quit times are compared with.
    // sinceOpening below counts from the start of the window's opening and serves the start-up
    // report only.
    double realtime() const { return engine_.clock().realtimeSinceStartup(); }
    double sinceOpening() const { return std::chrono::duration<double>(SteadyClock::now() - openedAt_).count(); }

    Engine& engine_;
    const CommandLine& options_;
    // Members are destroyed in reverse order, so the window and its GL context outlast the
    // renderer and the UI layer declared after it.
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<UiLayer> ui_;  // after the renderer, before the window: goes first
    std::unique_ptr<WindowDriver> driver_;
    Inspector inspector_;
    SceneToRender sceneBridge_;
    RenderScene scene_;
    std::vector<ui::UiDrawCommand> uiCommands_;
    ImGuiBackgroundRotator rotator_;
    bool gamePress_ = false;  // the game took the press in progress; ImGui gets none of it
    // Set when the timed screenshot was tried, whether or not it worked; the next flag tells of a
    // failure.
    bool timedShotDone_ = false;
    bool timedShotFailed_ = false;
    float lastFrameSeconds_ = 0.0f;
    // Start-up, in seconds since the window was asked for: it came up, the renderer, the UI
    // layer; the game was ready for it (when the window opened beside the game's start).
    SteadyClock::time_point openedAt_ = SteadyClock::now();
    WindowStartTimes startTimes_;
    double gameReadyAt_ = 0.0;
    bool firstFrameDone_ = false;
};

bool WindowApp::open(const std::shared_ptr<WindowStart>& start) {
    // Taken before the window is fetched, so it marks when the game was ready for it and leaves
    // out the time that take or the opening needs.
    const auto asked = SteadyClock::now();
    OpenedWindow opened = start ? start->take() : openWindowNow();
    if (!opened) return false;
    openedAt_ = opened.began;
    startTimes_ = opened.times;
    // If the opening began 300 ms before this call, the game was ready at 0.3. If it began only
    // within this call, the difference is negative and becomes 0.
    gameReadyAt_ = std::max(std::chrono::duration<double>(asked - openedAt_).count(), 0.0);
    window_ = std::move(opened.window);
    renderer_ = std::move(opened.renderer);
    ui_ = std::move(opened.ui);
    ui_->setInspector([this] { inspector_.draw(); });
    // Points into this app, so shutDown takes the switch away again.
    engine_.platform().SetScreenSleepSwitch([this](bool allowed) { window_->setScreenSleepAllowed(allowed); });
    return true;
}

int WindowApp::run(const std::function<void()>& startGame) {
    // Null when the socket cannot be opened. The game runs on without it, which is why each use
    // below checks the pointer.
    driver_ = WindowDriver::start(engine_, driverSocketPath(options_.dataDir, defaultDataDir()));
    addInspectorCommand();
    // Before startGame, so the game's start already sees the real framebuffer size.
    followScreenSize();
    startGame();
    // Set after startGame, so its loading time does not end up in the first frame's length.
    auto last = SteadyClock::now();
    while (!engine_.quitRequested()) {
        if (!handleEvents(window_->pollEvents())) break;
        // Again after the events, since one of them may have resized the window; the engine's
        // frame and the drawing then agree on the size.
        followScreenSize();
        if (driver_) driver_->poll();
        const auto now = SteadyClock::now();
        lastFrameSeconds_ = std::chrono::duration<float>(now - last).count();
        last = now;
        engine_.Frame(lastFrameSeconds_);
        if (driver_) driver_->frameDone();
        drawFrame();
        afterDrawing();
        // Read anew each frame, so the game can change its rate while running. 0 or less means the
        // ceiling applies.
        window_->setTargetFrameRate(engine_.targetFrameRate > 0 ? engine_.targetFrameRate : kFrameRateCeiling);
        window_->present();
        if (!firstFrameDone_) afterFirstFrame();
    }
    shutDown();
    // The condition is everything before the question mark: the timed shot failed, or it was asked
    // for and the game ended before its time came.
    return timedShotFailed_ || (options_.screenshotAfter >= 0.0 && !timedShotDone_) ? kScreenshotMissing : 0;
}

// The start-up's cost, once, where anyone can see it.
void WindowApp::afterFirstFrame() {
    firstFrameDone_ = true;
    // Adding 0.5 before the cut rounds to the nearest: 0.0126 s is 12.6, then 13.1, and prints as
    // 13.
    const auto ms = [](double seconds) { return std::to_string(static_cast<long>(seconds * 1000.0 + 0.5)); };
    const double shown = sinceOpening();
    const WindowStartTimes& t = startTimes_;
    // The start times count from one common beginning, so differences give each part: window 0.2,
    // renderer 0.35 and UI 0.4 print as 200, 150 and 50. The last part starts at the later of UI
    // and game ready, as it needed both: ready at 0.5 and shown at 0.62 gives 120.
    Log::info("window: first frame after " + ms(shown) + " ms (window " + ms(t.window) + ", renderer " +
              ms(t.renderer - t.window) + ", UI layer " + ms(t.ui - t.renderer) + ", game ready at " +
              ms(gameReadyAt_) + ", game start and frame " + ms(shown - std::max(t.ui, gameReadyAt_)) + ")");
}

void WindowApp::addInspectorCommand() {
    auto* driver = engine_.module<AutomationDriver>();
    if (!driver) return;
    driver->addCommand(
        "inspector", "{visible?:bool, tab?:Scene|Statics|Prefs|Log, select?:path}: the F1 inspector",
        [this](const Json& r) -> Json {
            // Fields left out change nothing, so a request without any just reads the state. Those
            // present take effect in the order visible, tab, select.
            if (r.contains("visible")) inspector_.setVisible(r["visible"].get<bool>());
            if (r.contains("tab")) {
                const std::string tab = r["tab"].get<std::string>();
                if (tab == "Scene") inspector_.showTab(InspectorTab::Scene);
                else if (tab == "Statics") inspector_.showTab(InspectorTab::Statics);
                else if (tab == "Prefs") inspector_.showTab(InspectorTab::Prefs);
                else if (tab == "Log") inspector_.showTab(InspectorTab::Log);
                else throw AutomationError("\"tab\" must be Scene, Statics, Prefs or Log");
            }
            if (r.contains("select")) {
                const std::string path = r["select"].get<std::string>();
                GameObject* object = engine_.world().FindByPath(path);
                if (!object) throw AutomationError("no object at path '" + path + "'");
                inspector_.select(object);
            }
            const GameObject* selected = inspector_.selected();
            return Json{{"visible", inspector_.visible()}, {"selected", selected ? Json(selected->path()) : Json(nullptr)}};
        });
}

// False when the window was closed.
bool WindowApp::handleEvents(const WindowEvents& events) {
    // Closing wins over the rest of the batch: its keys and pointer events are dropped.
    if (events.closeRequested) return false;
    if (events.focusLost || events.focusGained) {
        const bool focused = events.focusGained && !events.focusLost;
        if (auto* audio = AudioModule::of(engine_)) audio->setFocus(focused);
        // Leaving the window sends the game to the background, as a phone does when the app is left.
        engine_.platform().SetPaused(!focused);
    }
    // Keys go before pointer events, so the order between a key and a click of the same batch is
    // not kept.
    for (const KeyEvent& key : events.keys) handleKey(key);
    for (const PointerEvent& p : events.pointer) feedPointer(p);
    return true;
}

void WindowApp::handleKey(const KeyEvent& key) {
    // Both press and release of F1 stop here, so the game gets neither.
    if (key.key == Key::F1) {
        if (key.pressed) inspector_.toggle();
        return;
    }
    // Typing into the inspector is not playing; a release always goes, so no key sticks.
    if (key.pressed && ui_->capturesKeyboard()) return;
    if (auto* input = InputModule::of(engine_)) input->SetKey(key.key, key.pressed);
}

// Window pixels to engine screen pixels (the framebuffer's), both from the bottom left. A press
// that starts over the inspector belongs to it, moves and release included.
void WindowApp::feedPointer(const PointerEvent& windowEvent) {
    // Decided at the press and kept until its release: a drag that starts in the game and crosses
    // the inspector stays with the game. Moves without a press are not passed on.
    if (windowEvent.kind == PointerKind::Down) gamePress_ = !ui_->capturesPointer();
    if (!gamePress_) return;
    if (windowEvent.kind == PointerKind::Up) gamePress_ = false;
    // A window of 540x960 with a framebuffer of 1080x1920 gives a scale of 2, so a press at (100,
    // 200) becomes (200, 400). The lower bound of 1 avoids a division by zero for a window without
    // size.
    const glm::vec2 scale = asVec2(window_->drawableSize()) / glm::max(asVec2(window_->size()), glm::vec2(1.0f));
    const glm::vec2 screen = glm::vec2(windowEvent.x, windowEvent.y) * scale;
    // With an input module the event waits in its queue; without one it goes straight to the UI
    // module, so the UI can be used either way.
    if (auto* input = InputModule::of(engine_)) {
        input->QueuePointer(windowEvent.kind, screen.x, screen.y);
    } else if (auto* uiModule = engine_.module<ui::UiModule>()) {
        uiModule->HandlePointer(uiPointerOf(windowEvent.kind), screen);
    }
}

// Tells the engine only of a real change, though it is asked once per frame.
void WindowApp::followScreenSize() {
    const glm::ivec2 drawable = window_->drawableSize();
    if (drawable.x != engine_.screenWidth() || drawable.y != engine_.screenHeight())
        engine_.setScreenSize(drawable.x, drawable.y);
}

void WindowApp::drawFrame() {
    const glm::ivec2 drawable = window_->drawableSize();
    renderer_->setRenderScale(engine_.renderQuality.renderScale);
    sceneBridge_.build(engine_, scene_);
    renderer_->draw(scene_, drawable);
    // Read after the draw, so the inspector, drawn in endFrame, shows this frame's numbers.
    const RenderStats& stats = renderer_->lastStats();
    inspector_.setFrameInfo({lastFrameSeconds_, stats.drawCalls, stats.opaqueItems + stats.transparentItems,
                             stats.particles});

    // Painting has to happen between beginFrame and endFrame. Coming after the renderer's draw,
    // the UI lies over the world.
    ui_->beginFrame();
    if (auto* uiModule = engine_.module<ui::UiModule>()) {
        uiModule->BuildDrawList(uiCommands_);
        UiPainter& painter = ui_->painter();
        // With a framebuffer 1080 wide and a painter 540 wide, the scale is 0.5.
        paintUiCommands(uiCommands_, painter, UiScale::between(asVec2(drawable), painter.screenSize()), &rotator_);
    }
    ui_->endFrame();  // the inspector draws in here, over the game's UI
}

void WindowApp::afterDrawing() {
    if (options_.screenshotAfter >= 0.0 && !timedShotDone_ && realtime() >= options_.screenshotAfter) {
        // Set before writing, so a failed shot is not tried again each frame.
        timedShotDone_ = true;
        int width = 0;
        int height = 0;
        const std::string error = writeScreenshot(options_.screenshotFile, width, height);
        if (error.empty()) {
            Log::info("screenshot: " + options_.screenshotFile + " (" + std::to_string(width) + "x" +
                      std::to_string(height) + ")");
        } else {
            timedShotFailed_ = true;
            Log::error("screenshot: " + error);
        }
    }
    if (driver_ && driver_->screenshotWanted())
        driver_->frameDrawn([this](const std::string& path, int& w, int& h) { return writeScreenshot(path, w, h); });
    // Comes after the screenshot, so equal times for both still give a picture. The loop sees the
    // request at its next check, once this frame was presented.
    if (options_.quitAfter >= 0.0 && realtime() >= options_.quitAfter) engine_.Quit();
}

// Returns the reason of a failure, or an empty string. Width and height are set only on success.
std::string WindowApp::writeScreenshot(const std::string& path, int& width, int& height) {
    const Image frame = readFramebuffer(window_->drawableSize());
    if (frame.empty()) return "the window has no pixels to capture";
    if (!writePng(frame, path)) return "cannot write " + path;
    width = frame.width;
    height = frame.height;
    return {};
}

void WindowApp::shutDown() {
    engine_.platform().SetScreenSleepSwitch(nullptr);
    if (options_.screenshotAfter >= 0.0 && !timedShotDone_)
        Log::warning("screenshot: the game ended before " + std::to_string(options_.screenshotAfter) + " s");
    // Answers the requests still waiting, which no further frame will serve.
    if (driver_) driver_->shutDown();
    if (auto* driver = engine_.module<AutomationDriver>())  // its handler points into this app
        driver->addCommand("inspector", "the F1 inspector (windowed game only)",
                           [](const Json&) -> Json { throw AutomationError("no window"); });
    // Reached both when the window is closed and when the game quits.
    engine_.prefs().Save();
}

}  // namespace

// The app lives on this stack frame, so the window closes when the function returns.
int RunWindowApp(Engine& engine, const CommandLine& options, const std::function<void()>& startGame,
                 const std::shared_ptr<WindowStart>& start) {
    WindowApp app(engine, options);
    if (!app.open(start)) {
        Log::warning("window: cannot open a window here; running headless instead");
        return kWindowUnavailable;
    }
    return app.run(startGame);
}

}  // namespace engine
