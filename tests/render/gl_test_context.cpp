/*
 * Gives render tests a hidden window with a real GL context and reads finished frames back as
 * images. Opening tries offscreen GL, then the current display, then a private Xvfb server, and
 * collects the reason for each failure. The test fixture turns a total failure into a skip, or
 * into a failed test on CI. The window, renderer and UI layer depend on each other, so they are
 * created in that order and released in reverse.
 */
#include "tests/render/gl_test_context.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "engine/render/screenshot.h"

extern char** environ;

namespace engine::testing {

// An X server of our own, for machines without a display and without offscreen GL.
class XvfbServer {
public:
    // Starts Xvfb with -displayfd, which makes it pick a free display and write the number to the
    // pipe once it is ready. Reading that line therefore also waits for startup.
    static std::shared_ptr<XvfbServer> start(std::string& whyNot) {
        int fds[2];
        if (pipe(fds) != 0) {
            whyNot += "; no pipe for Xvfb";
            return nullptr;
        }
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1280x24", "-nolisten", "tcp",
                              nullptr};
        pid_t pid = 0;
        const int spawned = posix_spawnp(&pid, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ);
        // Our copy of the write end must be closed, or the read below would never see the end of
        // the pipe if Xvfb died without answering.
        close(fds[1]);
        if (spawned != 0) {
            close(fds[0]);
            whyNot += "; Xvfb cannot be started";
            return nullptr;
        }
        // Owned from here on, so the early return below also stops the process.
        auto server = std::shared_ptr<XvfbServer>(new XvfbServer(pid));
        std::string display;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') display += c;
        close(fds[0]);
        if (display.empty()) {
            whyNot += "; Xvfb did not report a display";
            return nullptr;
        }
        // A reported 99 becomes ":99". This changes the environment of the whole test process, and
        // the window opened next relies on it.
        setenv("DISPLAY", (":" + display).c_str(), 1);
        return server;
    }

    ~XvfbServer() {
        kill(pid_, SIGTERM);
        int status = 0;
        // Waiting collects the exit status, so no zombie process is left behind.
        waitpid(pid_, &status, 0);
    }

private:
    explicit XvfbServer(pid_t pid) : pid_(pid) {}
    pid_t pid_;
};

GlTestContext::GlTestContext() = default;

// Members are destroyed after this body, so the Xvfb server outlives the window that was connected
// to it.
GlTestContext::~GlTestContext() {
    ui.reset();
    renderer.reset();
    window.reset();
}

Image GlTestContext::drawFrame(const RenderScene& scene, const std::function<void(UiPainter&)>& drawUi) {
    window->pollEvents();
    renderer->draw(scene, window->drawableSize());
    ui->beginFrame();
    if (drawUi) drawUi(ui->painter());
    ui->endFrame();
    // Read before present, because the back buffer's content is undefined after a swap.
    Image frame = readFramebuffer(window->drawableSize());
    window->present();
    return frame;
}

namespace {

// On failure the context is left half built, so the caller starts each new attempt with a fresh
// one.
bool completeContext(GlTestContext& context, const WindowOptions& options) {
    context.window = Window::open(options);
    if (!context.window) return false;
    context.renderer = Renderer::create(*context.window);
    if (!context.renderer) return false;
    context.ui = UiLayer::create(*context.window, context.renderer->textures());
    return context.ui != nullptr;
}

}  // namespace

std::unique_ptr<GlTestContext> openGlTestContext(glm::ivec2 size, std::string& whyNot) {
    WindowOptions options;
    options.width = size.x;
    options.height = size.y;
    options.visible = false;
    options.vsync = false;
    options.resizable = false;

    auto context = std::make_unique<GlTestContext>();
    options.offscreen = true;
    if (completeContext(*context, options)) return context;
    // Assigned rather than appended, which drops whatever text the caller passed in. Later reasons
    // are added to it.
    whyNot = "no offscreen GL";

    options.offscreen = false;
    context = std::make_unique<GlTestContext>();
    if (std::getenv("DISPLAY") != nullptr && completeContext(*context, options)) return context;
    whyNot += "; no GL on the display";

    context = std::make_unique<GlTestContext>();
    context->xvfb = XvfbServer::start(whyNot);
    if (context->xvfb && completeContext(*context, options)) return context;
    whyNot += "; no GL under Xvfb";
    return nullptr;
}

// Only the presence of the variable matters, so an empty value counts as well.
bool glTestsMustRun() { return std::getenv("CI") != nullptr; }

// FAIL and GTEST_SKIP return from this function only, so a derived SetUp must check gl before
// going on.
void GlTest::SetUp() {
    std::string whyNot;
    gl = openGlTestContext(size_, whyNot);
    if (gl) return;
    if (glTestsMustRun()) {
        FAIL() << "CI needs a GL context: " << whyNot;
    } else {
        GTEST_SKIP() << "no GL context: " << whyNot;
    }
}

// The point must be in front of the camera for the division by w to make sense. In a 180 by 320
// frame, a point at the centre of view has ndc (0, 0) and lands on pixel (90, 160), and y grows
// upwards.
glm::ivec2 projectToPixel(const RenderCamera& camera, glm::vec3 world, glm::ivec2 frameSize) {
    const float aspect = static_cast<float>(frameSize.x) / static_cast<float>(frameSize.y);
    const glm::vec4 clip = camera.projectionMatrix(aspect) * camera.viewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    const glm::vec2 pixel = (ndc * 0.5f + 0.5f) * glm::vec2(frameSize);
    return glm::ivec2(pixel);
}

// Weights the channels with the Rec. 709 factors, which add up to 1, so the result keeps the 0 to
// 255 range.
float luminance(const Rgba8& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

}  // namespace engine::testing
