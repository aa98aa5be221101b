// What the window costs: the UI's draw data for 500 widgets, a level-sized frame (40 cans,
// a table, 4 balls, a HUD) through the bridges and the renderer, at rest and with the can wall
// knocked over again and again, with and without shadows, and the real game's first frame
// after exec. Frames are drawn offscreen (SDL's
// offscreen driver; run under xvfb-run when it has no GL), usually on Mesa's software renderer
// here: the 60 fps budget is for a machine with a GPU.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <ctime>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/mesh_renderer.h"
#include "engine/camera/camera.h"
#include "engine/object/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/cylinder_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/gl_api.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_to_render.h"
#include "engine/render/ui_layer.h"
#include "engine/render/ui_to_painter.h"
#include "engine/render/window.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_module.h"

using namespace engine;

namespace {

constexpr int kCans = 40;
constexpr int kBalls = 4;
constexpr float kCanRadius = 0.12f;
constexpr float kCanHeight = 0.30f;
constexpr float kTableTop = 1.0f;
// What the game draws the 3D scene at on a desktop (multisampled, then scaled up).
constexpr float kGameRenderScale = 0.65f;
// Frames between two throws at the restacked wall: about as long as the cans take to settle.
constexpr int kTumbleFrames = 60;

// A painter that only counts: the cost of turning the draw list into painter calls.
class CountingPainter final : public UiPainter {
public:
    explicit CountingPainter(glm::vec2 size) : size_(size) {}
    void rect(const UiRect&, const glm::vec4&, float) override { ++calls; }
    void rectOutline(const UiRect&, const glm::vec4&, float, float) override { ++calls; }
    void gradientRect(const UiRect&, const glm::vec4&, const glm::vec4&) override { ++calls; }
    void image(const UiRect&, const UiImage&) override { ++calls; }
    void text(const UiRect&, std::string_view, const TextStyle&) override { ++calls; }
    glm::vec2 measureText(std::string_view t, float size, bool, float) override {
        return {0.5f * size * static_cast<float>(t.size()), size};
    }
    void circle(glm::vec2, float, const glm::vec4&) override { ++calls; }
    void circleOutline(glm::vec2, float, const glm::vec4&, float) override { ++calls; }
    void line(glm::vec2, glm::vec2, const glm::vec4&, float) override { ++calls; }
    void pushClip(const UiRect&) override { ++calls; }
    void popClip() override { ++calls; }
    glm::vec2 screenSize() const override { return size_; }
    long long calls = 0;

private:
    glm::vec2 size_;
};

// 500 widgets in rows: a panel per row with an image, a text, a button (with its label) and a bar.
void buildWidgets(Engine& engine, int widgets) {
    ui::Canvas& canvas = ui::CreateCanvas(engine.world(), "Canvas");
    int made = 0;
    for (int row = 0; made < widgets; ++row) {
        GameObject& panel = ui::CreatePanel(*canvas.gameObject(), "Row" + std::to_string(row), ui::palette::kPanel,
                                            ui::Placement::At({0.5f, 1.0f}, {0.0f, -40.0f - 36.0f * (row % 50)}, {1000.0f, 32.0f}));
        ui::CreateImage(panel, "Icon", ui::palette::kYellow, ui::Placement::At({0.0f, 0.5f}, {30.0f, 0.0f}, {28.0f, 28.0f}), 6.0f);
        ui::CreateText(panel, "Name", "Level " + std::to_string(row + 1), 24.0f,
                       ui::Placement::At({0.3f, 0.5f}, {0.0f, 0.0f}, {300.0f, 30.0f}));
        ui::CreateButton(panel, "Play", "PLAY", ui::Placement::At({0.8f, 0.5f}, {0.0f, 0.0f}, {160.0f, 30.0f}));
        ui::CreateFillBar(panel, "Stars", ui::Placement::At({0.55f, 0.5f}, {0.0f, 0.0f}, {120.0f, 12.0f}))
            .setFillAmount(0.3f + 0.1f * static_cast<float>(row % 7));
        made += 7;  // panel, icon, text, button, its label, bar, its fill
    }
}

void BM_UiDrawList500Widgets(benchmark::State& state) {
    Engine engine;
    engine.setScreenSize(1080, 1920);
    buildWidgets(engine, 500);
    auto* ui = engine.module<ui::UiModule>();
    ui->UpdateLayout();
    std::vector<ui::UiDrawCommand> commands;
    CountingPainter painter({540.0f, 960.0f});
    const UiScale scale = UiScale::between({1080.0f, 1920.0f}, painter.screenSize());
    for (auto _ : state) {
        ui->UpdateLayout();
        ui->BuildDrawList(commands);
        paintUiCommands(commands, painter, scale);
    }
    state.counters["commands"] = static_cast<double>(commands.size());
    benchmark::DoNotOptimize(painter.calls);
}
BENCHMARK(BM_UiDrawList500Widgets)->Unit(benchmark::kMicrosecond);

// ---- frames on GL ----

struct Gl {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<UiLayer> ui;

    static std::unique_ptr<Gl> open() {
        auto gl = std::make_unique<Gl>();
        WindowOptions options;
        options.vsync = false;
        options.visible = false;
        options.resizable = false;
        for (const bool offscreen : {true, false}) {
            options.offscreen = offscreen;
            gl->window = Window::open(options);
            if (gl->window) break;
        }
        if (!gl->window) return nullptr;
        gl->renderer = Renderer::create(*gl->window);
        if (!gl->renderer) return nullptr;
        gl->ui = UiLayer::create(*gl->window, gl->renderer->textures());
        if (!gl->ui) return nullptr;
        return gl;
    }
    ~Gl() {
        ui.reset();
        renderer.reset();
        window.reset();
    }
};

GameObject& body(Engine& engine, const std::string& name, MeshShape shape, glm::vec3 position, glm::vec3 scale,
                 glm::vec4 colour) {
    GameObject& o = *engine.world().CreateObject(name);
    o.transform().setPosition(position);
    o.transform().setLocalScale(scale);
    o.AddComponent<MeshRenderer>(shape, MakeMaterial(name, colour));
    return o;
}

// The wall's bodies and where they stand before a throw.
struct Stack {
    std::vector<std::pair<Rigidbody*, glm::vec3>> cans;
    Rigidbody* ball = nullptr;

    // Stands the wall up again and throws a ball into its middle.
    void knockOver() const {
        for (const auto& [can, home] : cans) {
            can->setPosition(home);
            can->setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            can->setVelocity(glm::vec3(0.0f));
            can->setAngularVelocity(glm::vec3(0.0f));
        }
        ball->setPosition({0.05f, kTableTop + 0.45f, 3.9f});
        ball->setAngularVelocity(glm::vec3(0.0f));
        ball->setVelocity({0.0f, 1.0f, 8.0f});
    }
};

Stack buildLevel(Engine& engine) {
    Stack stack;
    GameObject& eye = *engine.world().CreateObject("Main Camera");
    eye.setTag(Camera::kMainCameraTag);
    eye.transform().setPosition({0.0f, 1.6f, -1.5f});
    eye.transform().LookAt({0.0f, 1.2f, 5.0f});
    eye.AddComponent<Camera>()->fieldOfView = 55.0f;

    GameObject& floor = body(engine, "Floor", MeshShape::Plane, {0.0f, 0.0f, 8.0f}, {40.0f, 1.0f, 40.0f}, {0.4f, 0.7f, 0.7f, 1.0f});
    floor.AddComponent<BoxCollider>(glm::vec3(1.0f, 0.02f, 1.0f));
    GameObject& table = body(engine, "Table", MeshShape::Box, {0.0f, kTableTop - 0.05f, 5.0f}, {2.4f, 0.1f, 0.8f},
                             {0.7f, 0.5f, 0.3f, 1.0f});
    table.AddComponent<BoxCollider>(glm::vec3(1.0f));
    for (const float x : {-1.1f, 1.1f})
        for (const float z : {4.7f, 5.3f})
            body(engine, "Leg", MeshShape::Box, {x, (kTableTop - 0.1f) * 0.5f, z}, {0.08f, kTableTop - 0.1f, 0.08f},
                 {0.5f, 0.35f, 0.2f, 1.0f});

    // A wall of cans: 8 wide, 5 high.
    for (int i = 0; i < kCans; ++i) {
        const int row = i / 8;
        const int col = i % 8;
        const glm::vec3 p{(static_cast<float>(col) - 3.5f) * (2.0f * kCanRadius + 0.01f),
                          kTableTop + kCanHeight * (0.5f + static_cast<float>(row)), 5.0f};
        GameObject& can = body(engine, "Can", MeshShape::Cylinder, p, {2.0f * kCanRadius, kCanHeight, 2.0f * kCanRadius},
                               {0.9f, 0.2f + 0.15f * static_cast<float>(row), 0.2f, 1.0f});
        can.GetComponent<MeshRenderer>()->material().mainTexture.kind = TextureKind::Label;
        can.AddComponent<CylinderCollider>(0.5f, 1.0f);
        Rigidbody* rb = can.AddComponent<Rigidbody>();
        rb->setMass(0.25f);
        stack.cans.emplace_back(rb, p);
    }
    for (int i = 0; i < kBalls; ++i) {
        GameObject& ball = body(engine, "Ball", MeshShape::Sphere, {-0.6f + 0.4f * static_cast<float>(i), kTableTop + 0.1f, 4.7f},
                                glm::vec3(0.2f), {0.2f, 0.5f, 0.95f, 1.0f});
        ball.AddComponent<SphereCollider>(0.5f);
        Rigidbody* rb = ball.AddComponent<Rigidbody>();
        rb->setMass(0.45f);
        stack.ball = rb;
    }

    ui::Canvas& hud = ui::CreateCanvas(engine.world(), "HUD");
    GameObject& bar = ui::CreatePanel(*hud.gameObject(), "TopBar", ui::palette::kDim, ui::Placement::Top(140.0f));
    ui::CreateText(bar, "Level", "LEVEL 12", 64.0f, ui::Placement::Centre({0.0f, 0.0f}, {400.0f, 100.0f}));
    ui::CreateText(bar, "Coins", "1,250", 48.0f, ui::Placement::At({0.15f, 0.5f}, {0.0f, 0.0f}, {240.0f, 80.0f}));
    ui::CreateButton(bar, "Pause", "II", ui::Placement::At({0.92f, 0.5f}, {0.0f, 0.0f}, {100.0f, 100.0f}));
    ui::CreateFillBar(*hud.gameObject(), "Progress", ui::Placement::At({0.5f, 1.0f}, {0.0f, -200.0f}, {600.0f, 36.0f}))
        .setFillAmount(0.4f);
    for (int i = 0; i < kBalls; ++i)
        ui::CreateImage(*hud.gameObject(), "BallIcon", ui::palette::kBlue,
                        ui::Placement::At({0.0f, 0.0f}, {80.0f + 90.0f * static_cast<float>(i), 90.0f}, {70.0f, 70.0f}), 35.0f);
    return stack;
}

// The same frame with nothing casting a shadow: no shadow pass at all.
void dropShadows(RenderScene& scene) {
    for (DrawItem& item : scene.items) {
        item.castsShadow = false;
        item.castsBlobShadow = false;
    }
}

// The offscreen driver's swap flushes nothing, so a frame would only be queued; a window's swap
// waits for it. Waiting here times what a window shows.
void finishFrame() { glFinish(); }

struct LevelFrame {
    Engine engine;
    SceneToRender bridge;
    RenderScene scene;
    std::vector<ui::UiDrawCommand> commands;
    ImGuiBackgroundRotator rotator;

    void draw(Gl& gl, bool shadows = true) {
        const glm::ivec2 drawable = gl.window->drawableSize();
        gl.window->pollEvents();
        bridge.build(engine, scene);
        if (!shadows) dropShadows(scene);
        gl.renderer->draw(scene, drawable);
        gl.ui->beginFrame();
        engine.module<ui::UiModule>()->BuildDrawList(commands);
        UiPainter& painter = gl.ui->painter();
        paintUiCommands(commands, painter, UiScale::between(glm::vec2(drawable), painter.screenSize()), &rotator);
        gl.ui->endFrame();
        gl.window->present();
        finishFrame();
    }
};

double secondsPerCall(int rounds, const std::function<void()>& fn) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

// A level built and settled in a window of the game's own size, drawn as the game draws it.
struct OpenLevel {
    std::unique_ptr<Gl> gl;
    LevelFrame level;
    Stack stack;
    glm::ivec2 drawable{0};

    bool open() {
        gl = Gl::open();
        if (!gl) return false;
        gl->renderer->setRenderScale(kGameRenderScale);
        drawable = gl->window->drawableSize();
        level.engine.setScreenSize(drawable.x, drawable.y);
        stack = buildLevel(level.engine);
        for (int i = 0; i < 10 * kTumbleFrames; ++i) level.engine.Frame(1.0 / 60);  // the wall settles
        level.draw(*gl);
        return true;
    }
};

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The whole window frame: the engine's frame (physics of 44 bodies, layout), both bridges, the
// 3D draw, the UI draw, the swap; at rest or with the wall knocked over every second, with or
// without shadows. x_draw_only compares it with drawing the same prepared scene; the *_only
// counters time each part alone, loop_* the parts inside the measured frames.
void BM_LevelFrame(benchmark::State& state) {
    const bool shadows = state.range(0) != 0;
    const bool moving = state.range(1) != 0;
    OpenLevel open;
    if (!open.open()) {
        state.SkipWithError("no GL window here (try xvfb-run -a)");
        return;
    }
    Gl& gl = *open.gl;
    LevelFrame& level = open.level;
    const glm::ivec2 drawable = open.drawable;
    if (!shadows) dropShadows(level.scene);

    const double drawOnly = secondsPerCall(20, [&] {
        gl.renderer->draw(level.scene, drawable);
        gl.window->present();
        finishFrame();
    });
    const double bridgesOnly = secondsPerCall(200, [&] { level.bridge.build(level.engine, level.scene); });
    const double engineOnly = secondsPerCall(50, [&] { level.engine.Frame(1.0 / 60); });
    const double uiOnly = secondsPerCall(20, [&] {
        gl.ui->beginFrame();
        level.engine.module<ui::UiModule>()->BuildDrawList(level.commands);
        UiPainter& painter = gl.ui->painter();
        paintUiCommands(level.commands, painter, UiScale::between(glm::vec2(drawable), painter.screenSize()), &level.rotator);
        gl.ui->endFrame();
        gl.window->present();
        finishFrame();
    });

    double inEngine = 0.0;
    double inDraw = 0.0;
    int frame = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (moving && frame++ % kTumbleFrames == 0) open.stack.knockOver();
        const auto t0 = std::chrono::steady_clock::now();
        level.engine.Frame(1.0 / 60);
        const auto t1 = std::chrono::steady_clock::now();
        level.draw(gl, shadows);
        inEngine += std::chrono::duration<double>(t1 - t0).count();
        inDraw += std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
    }
    const double perFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                            static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["x_draw_only"] = drawOnly > 0.0 ? perFrame / drawOnly : 0.0;
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["loop_engine_ms"] = inEngine / frames * 1e3;
    state.counters["loop_draw_ms"] = inDraw / frames * 1e3;
    state.counters["fps"] = perFrame > 0.0 ? 1.0 / perFrame : 0.0;
    state.counters["scene_bridge_us"] = bridgesOnly * 1e6;
    state.counters["draw_only_ms"] = drawOnly * 1e3;
    state.counters["engine_frame_ms"] = engineOnly * 1e3;
    state.counters["ui_only_ms"] = uiOnly * 1e3;
    state.counters["items"] = static_cast<double>(level.scene.items.size());
    state.counters["draw_calls"] = gl.renderer->lastStats().drawCalls;
    state.counters["shadow_casters"] = gl.renderer->lastStats().shadowCasters;
    state.SetLabel(std::to_string(drawable.x) + "x" + std::to_string(drawable.y));
}
BENCHMARK(BM_LevelFrame)
    ->ArgNames({"shadows", "moving"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

// What the shadows add to a whole frame, measured in turns of a few frames on one window so
// both sides share the machine's load; the turns shift by one each throw, so both see every
// moment of the wall's fall. x_no_shadow is the ratio of the median frames; cpu_x_no_shadow
// that of the processor time spent, which a loaded machine disturbs less.
void BM_ShadowPassCost(benchmark::State& state) {
    constexpr int kTurn = 6;
    const bool moving = state.range(0) != 0;
    OpenLevel open;
    if (!open.open()) {
        state.SkipWithError("no GL window here (try xvfb-run -a)");
        return;
    }
    std::vector<double> withShadows;
    std::vector<double> without;
    double cpuWith = 0.0;
    double cpuWithout = 0.0;
    int frame = 0;
    for (auto _ : state) {
        const int throwIndex = frame / kTumbleFrames;
        const int inThrow = frame % kTumbleFrames;
        const bool shadows = (inThrow / kTurn + throwIndex) % 2 == 0;
        ++frame;
        if (moving && inThrow == 0) open.stack.knockOver();
        const std::clock_t cpu0 = std::clock();
        const auto t0 = std::chrono::steady_clock::now();
        open.level.engine.Frame(1.0 / 60);
        open.level.draw(*open.gl, shadows);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double cpu = static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
        // The first frame of a turn pays for the switch (a map to draw, or none to keep).
        if (inThrow % kTurn == 0) continue;
        (shadows ? withShadows : without).push_back(seconds);
        (shadows ? cpuWith : cpuWithout) += cpu;
    }
    const double shadowed = median(withShadows);
    const double plain = median(without);
    state.counters["shadow_ms"] = shadowed * 1e3;
    state.counters["no_shadow_ms"] = plain * 1e3;
    state.counters["x_no_shadow"] = plain > 0.0 ? shadowed / plain : 0.0;
    state.counters["cpu_x_no_shadow"] = cpuWithout > 0.0 ? cpuWith / cpuWithout : 0.0;
    state.SetLabel(std::to_string(open.drawable.x) + "x" + std::to_string(open.drawable.y));
}
BENCHMARK(BM_ShadowPassCost)
    ->ArgName("moving")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(12 * kTumbleFrames)
    ->UseRealTime();

// The real game, windowed on a fresh data folder (a first run), from exec to the log line its
// window writes after the first frame; its stderr comes through a pipe and the rest is thrown away.
class WindowedGame {
public:
    explicit WindowedGame(const std::string& dataDir) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(pipeEnds[1], 2);
            ::close(pipeEnds[0]);
            ::close(pipeEnds[1]);
            if (std::FILE* sink = std::freopen("/dev/null", "w", stdout)) (void)sink;
            ::execl(TINTOSS_BINARY, TINTOSS_BINARY, "--data-dir", dataDir.c_str(), "--quit-after", "0", nullptr);
            ::_exit(127);
        }
        ::close(pipeEnds[1]);
        log_ = ::fdopen(pipeEnds[0], "r");
    }
    ~WindowedGame() {
        if (log_) {
            char line[4096];
            while (std::fgets(line, sizeof line, log_)) {}  // up to its exit
            std::fclose(log_);
        }
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

    // The window's own account of its start; empty when the game ended without a window.
    std::string firstFrameLine() {
        char line[4096];
        while (log_ && std::fgets(line, sizeof line, log_)) {
            if (std::string(line).find("window: first frame after") != std::string::npos) return line;
        }
        return {};
    }

private:
    pid_t pid_ = -1;
    std::FILE* log_ = nullptr;
};

// The window says how long its own parts took; here from exec, which includes loading the
// program and the game's start beside the window's.
void BM_WindowedFirstFrame(benchmark::State& state) {
    std::vector<double> fromExec;
    std::string breakdown;
    int run = 0;
    for (auto _ : state) {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("tintoss-bench-first-frame-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(run++));
        const auto start = std::chrono::steady_clock::now();
        std::string line;
        {
            WindowedGame game(dir.string());
            line = game.firstFrameLine();
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.SetIterationTime(seconds);
            fromExec.push_back(seconds * 1e3);
        }
        std::filesystem::remove_all(dir);
        if (line.empty()) {
            state.SkipWithError("the game opened no window (no display? run under xvfb-run)");
            return;
        }
        breakdown = line;
    }
    state.counters["first_frame_ms"] = median(fromExec);
    state.counters["fastest_ms"] = *std::min_element(fromExec.begin(), fromExec.end());
    const auto at = breakdown.find("first frame after");
    state.SetLabel(at == std::string::npos ? breakdown : breakdown.substr(at, breakdown.find_last_not_of('\n') - at + 1));
}
BENCHMARK(BM_WindowedFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(11)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
