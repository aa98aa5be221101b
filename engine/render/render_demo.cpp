/*
 * Runs a self-contained demo: a table with a can pyramid, a looping throw, confetti and a
 * game-like interface. runRenderDemo opens a window, renderer and UI layer, then loops until the
 * time is up. For each frame buildScene refills the same RenderScene from scratch and drawUi
 * paints over it. Motion is computed from the elapsed seconds alone, with no state carried between
 * frames, so a given time gives the same scene.
 */
#include "engine/render/render_demo.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/log/log.h"
#include "engine/render/colour.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/ui_layer.h"
#include "engine/render/window.h"

namespace engine {
namespace {

// Height of the table's upper surface; the cans and resting balls are stacked up from it.
constexpr float kTableTop = 1.0f;
constexpr float kCanDiameter = 0.42f;
constexpr float kCanHeight = 0.62f;
constexpr float kBallDiameter = 0.36f;
constexpr float kFlightSeconds = 2.4f;

// Applied to a point, the scale comes first, then the turn about y, then the move. So the scale
// follows the shape's own axes and the turn does not swing it around the world origin.
glm::mat4 placed(glm::vec3 position, glm::vec3 scale, float yawDegrees = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, glm::radians(yawDegrees), {0.0f, 1.0f, 0.0f});
    return glm::scale(m, scale);
}

// One flag drives both kinds of shadow, so an item made here has both or neither.
DrawItem item(ShapeKind shape, glm::mat4 model, glm::vec4 colour, float gloss, bool shadow) {
    DrawItem d;
    d.shape = shape;
    d.model = model;
    d.colour = colour;
    d.gloss = gloss;
    d.castsBlobShadow = shadow;
    d.castsShadow = shadow;
    return d;
}

TextureDesc woodGrain() {
    TextureDesc t;
    t.kind = TextureKind::Noise;
    t.primary = colourFromHex(0xB8794A);
    t.secondary = colourFromHex(0xDDA56E);
    t.repeat = 3;
    t.seed = 7;
    return t;
}

TextureDesc floorTiles() {
    TextureDesc t;
    t.kind = TextureKind::Checker;
    t.primary = colourFromHex(0x6FB8B0);
    t.secondary = colourFromHex(0x5FA8A2);
    t.repeat = 2;
    return t;
}

TextureDesc canLabel(std::uint32_t colour, const char* text) {
    TextureDesc t;
    t.kind = TextureKind::Label;
    t.primary = colourFromHex(colour);
    t.secondary = colourFromHex(0xD9DEE4);
    t.accent = colourFromHex(0xFFFFFF);
    t.label = text;
    return t;
}

TextureDesc canStripes(std::uint32_t colour) {
    TextureDesc t;
    t.kind = TextureKind::Stripes;
    t.primary = colourFromHex(0xFFFFFF);
    t.secondary = colourFromHex(colour);
    t.repeat = 3;
    return t;
}

TextureDesc crateSlats() {
    TextureDesc t;
    t.kind = TextureKind::Stripes;
    t.primary = colourFromHex(0xE0B07A);
    t.secondary = colourFromHex(0xC8925C);
    t.repeat = 4;
    t.axis = PatternAxis::Vertical;
    return t;
}

void addTable(RenderScene& s) {
    // The centre lies half a thickness below the surface: 0.93 + 0.07 = 1.0, which is kTableTop.
    DrawItem top = item(ShapeKind::Box, placed({0.0f, kTableTop - 0.07f, 1.6f}, {3.6f, 0.14f, 2.6f}),
                        glm::vec4(1.0f), 0.15f, true);
    top.texture = woodGrain();
    top.uvScale = {1.0f, 5.0f};
    s.items.push_back(top);
    for (const float x : {-1.62f, 1.62f}) {
        for (const float z : {0.5f, 2.7f}) {
            // The legs are 0.86 high and centred at 0.43, so they run from the floor to the
            // underside of the top.
            s.items.push_back(item(ShapeKind::Box, placed({x, (kTableTop - 0.14f) * 0.5f, z}, {0.16f, kTableTop - 0.14f, 0.16f}),
                                   colourFromHex(0x9A6038), 0.1f, false));
        }
    }
}

void addFloorAndProps(RenderScene& s) {
    DrawItem floor = item(ShapeKind::Plane, placed({0.0f, 0.0f, 10.0f}, glm::vec3(60.0f)), glm::vec4(1.0f), 0.05f, false);
    floor.texture = floorTiles();
    floor.uvScale = glm::vec2(30.0f);
    s.items.push_back(floor);

    DrawItem crate = item(ShapeKind::Box, placed({-2.6f, 0.6f, 5.2f}, glm::vec3(1.2f), 18.0f), glm::vec4(1.0f), 0.1f, true);
    crate.texture = crateSlats();
    s.items.push_back(crate);
    // Centred at 1.6 with a size of 0.8, its underside is at 1.2, exactly the top of the larger
    // crate. Resizing one means moving this one.
    DrawItem smallCrate = item(ShapeKind::Box, placed({-2.5f, 1.6f, 5.3f}, glm::vec3(0.8f), -10.0f), glm::vec4(1.0f), 0.1f, true);
    smallCrate.texture = crateSlats();
    s.items.push_back(smallCrate);
    DrawItem barrel = item(ShapeKind::Cylinder, placed({2.5f, 0.75f, 5.6f}, {1.0f, 1.5f, 1.0f}), glm::vec4(1.0f), 0.4f, true);
    barrel.texture = canStripes(0x3B7DD8);
    s.items.push_back(barrel);
    for (const float x : {-1.2f, 1.3f}) {
        s.items.push_back(item(ShapeKind::Capsule, placed({x, 0.35f, 8.5f}, {0.7f, 0.35f, 0.7f}), colourFromHex(0xF2C14E), 0.3f, true));
    }
}

void addCanPyramid(RenderScene& s) {
    // Indexed by row, so it needs at least kRows entries.
    constexpr std::array<std::uint32_t, 4> rowColours{0xE63946, 0xF4A261, 0x2A9D8F, 0x8E5CE6};
    constexpr int kRows = 4;
    for (int row = 0; row < kRows; ++row) {
        const int cans = kRows - row;
        for (int i = 0; i < cans; ++i) {
            // Centres the row on x = 0 with 0.45 between cans. Four cans stand at -0.675, -0.225,
            // 0.225 and 0.675, three at -0.45, 0 and 0.45, so each can sits over the gap between
            // two below.
            const float x = (static_cast<float>(i) - static_cast<float>(cans - 1) * 0.5f) * (kCanDiameter + 0.03f);
            // Half a can lifts the centre off the table, and a full can is added per row: 1.31,
            // 1.93, 2.55 and 3.17.
            const float y = kTableTop + kCanHeight * (0.5f + static_cast<float>(row));
            DrawItem can = item(ShapeKind::Cylinder, placed({x, y, 2.2f}, {kCanDiameter, kCanHeight, kCanDiameter}, 8.0f * i),
                                glm::vec4(1.0f), 0.55f, true);
            // Alternates like a chessboard, so neighbours in a row differ.
            can.texture = (row + i) % 2 == 0 ? canLabel(rowColours[row], "TIN") : canStripes(rowColours[row]);
            s.items.push_back(can);
        }
    }
}

void addRestingBalls(RenderScene& s) {
    // The centres are 0.4 apart and the balls 0.36 wide, which leaves a small gap.
    for (const float x : {1.05f, 1.45f}) {
        s.items.push_back(item(ShapeKind::Sphere, placed({x, kTableTop + kBallDiameter * 0.5f, 0.55f}, glm::vec3(kBallDiameter)),
                               colourFromHex(0x2F80ED), 0.8f, true));
    }
}

// Where the thrown ball is `phase` (0..1) into its flight: up from in front of the table to the cans.
glm::vec3 flightPoint(float phase) {
    const glm::vec3 from{0.0f, 1.1f, -1.2f};
    const glm::vec3 to{0.05f, 2.0f, 2.1f};
    glm::vec3 p = from + (to - from) * phase;
    // Adds an arc to the straight path. The term is zero at both ends and largest at phase 0.5,
    // where it adds 0.275, so the start and end points stay exact.
    p.y += 1.1f * phase * (1.0f - phase);
    return p;
}

void addThrownBall(RenderScene& s, float seconds) {
    // Wraps the time into 0..1, one flight per kFlightSeconds. The offset puts the ball in the air
    // at time 0, at phase 0.32; 1.2 seconds later it is at 0.82.
    const float phase = std::fmod(seconds / kFlightSeconds + 0.32f, 1.0f);
    s.items.push_back(item(ShapeKind::Sphere, placed(flightPoint(phase), glm::vec3(kBallDiameter)), colourFromHex(0xFF5E7E),
                           0.85f, true));
    for (int i = 1; i <= 10; ++i) {
        // Trail points are earlier places on the same path, 0.018 of a flight apart. Once one
        // falls before the launch, the rest would too, so the loop ends.
        const float back = phase - 0.018f * static_cast<float>(i);
        if (back < 0.0f) break;
        // Runs from about 0.91 down to 0.09, shrinking and thinning the trail without reaching
        // zero.
        const float fade = 1.0f - static_cast<float>(i) / 11.0f;
        s.particles.push_back({flightPoint(back), kBallDiameter * 0.8f * fade, {1.0f, 0.75f, 0.82f, 0.45f * fade}, 0.0f,
                               ParticleStyle::Soft});
    }
}

// Maps a pair of numbers to a repeatable value from 0 to 1, both included. A different salt gives
// the same piece another value, so speed, start and position vary separately. The arithmetic is
// unsigned because its overflow wraps by definition.
float hashUnit(int i, int salt) {
    std::uint32_t h = static_cast<std::uint32_t>(i) * 747796405u + static_cast<std::uint32_t>(salt) * 2891336453u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

void addConfetti(RenderScene& s, float seconds) {
    constexpr std::array<std::uint32_t, 5> colours{0xFF595E, 0xFFCA3A, 0x8AC926, 0x1982C4, 0x6A4C93};
    for (int i = 0; i < 40; ++i) {
        // Each piece falls at 0.4 to 0.7 cycles a second from its own starting point, and the wrap
        // returns it to the top. The height below runs from 4.2 down towards 1.6.
        const float fall = std::fmod(seconds * (0.4f + 0.3f * hashUnit(i, 1)) + hashUnit(i, 2), 1.0f);
        const glm::vec3 p{(hashUnit(i, 3) - 0.5f) * 3.2f, 4.2f - 2.6f * fall, 1.6f + (hashUnit(i, 4) - 0.5f) * 1.6f};
        s.particles.push_back({p, 0.08f, colourFromHex(colours[i % colours.size()]), seconds * 3.0f + 6.0f * hashUnit(i, 5),
                               ParticleStyle::Square});
    }
}

void buildScene(RenderScene& s, float seconds) {
    s.clear();
    s.camera = RenderCamera::lookingAt({0.0f, 2.55f, -5.0f}, {0.0f, 1.55f, 1.9f});
    // Set after the assignment above, which replaces the whole camera and would overwrite it.
    s.camera.fovYDegrees = 52.0f;
    s.sky.top = colourFromHex(0x5AA9F0);
    s.sky.bottom = colourFromHex(0xCDEBF7);
    s.fog.enabled = true;
    // Copies the lower sky colour, so distant floor fades into the horizon; the sky has to be set
    // first.
    s.fog.colour = s.sky.bottom;
    s.fog.start = 12.0f;
    s.fog.end = 40.0f;
    addFloorAndProps(s);
    addTable(s);
    addCanPyramid(s);
    addRestingBalls(s);
    addThrownBall(s, seconds);
    addConfetti(s, seconds);
}

// ---- UI ----

constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kInk{0.05f, 0.08f, 0.15f, 0.55f};

// Shared style for the interface text: bold and outlined, and centred unless the caller asks
// otherwise.
TextStyle bold(float size, TextAlign align = TextAlign::Centre) {
    TextStyle t;
    t.size = size;
    t.bold = true;
    t.align = align;
    t.outline = kInk;
    t.outlineWidth = 2.0f;
    return t;
}

void drawTopBar(UiPainter& ui, glm::vec2 screen) {
    // UI y grows upwards, so offsets from the top are subtracted: 86 down with a height of 68
    // leaves a margin of 18. The rounding of 34 used below is half the height, which makes the
    // ends round.
    const UiRect bar{16.0f, screen.y - 86.0f, screen.x - 32.0f, 68.0f};
    ui.rect(bar, {0.04f, 0.1f, 0.2f, 0.32f}, 34.0f);
    const glm::vec2 coin{bar.x + 36.0f, bar.centre().y};
    ui.circle(coin, 23.0f, colourFromHex(0xE0A21B));
    ui.circle(coin, 18.0f, colourFromHex(0xFFD54A));
    ui.text({coin.x - 20.0f, coin.y - 20.0f, 40.0f, 40.0f}, "$", bold(26.0f));
    ui.text({coin.x + 32.0f, bar.y, 200.0f, bar.height}, "1,250", bold(34.0f, TextAlign::Left));

    const glm::vec2 pause{bar.right() - 36.0f, bar.centre().y};
    ui.circle(pause, 25.0f, colourFromHex(0xFFFFFF, 0.95f));
    // The two strokes cover -9 to -3 and 3 to 9 around the centre; change both together to keep
    // the sign symmetrical.
    ui.rect({pause.x - 9.0f, pause.y - 11.0f, 6.0f, 22.0f}, colourFromHex(0x2F4A6B), 2.0f);
    ui.rect({pause.x + 3.0f, pause.y - 11.0f, 6.0f, 22.0f}, colourFromHex(0x2F4A6B), 2.0f);
}

void drawLevelProgress(UiPainter& ui, glm::vec2 screen, float seconds) {
    ui.text({0.0f, screen.y - 150.0f, screen.x, 50.0f}, "LEVEL 12", bold(42.0f));
    const UiRect track{screen.x * 0.5f - 150.0f, screen.y - 186.0f, 300.0f, 22.0f};
    // Drawn before the track and 3 pixels larger on all sides, so it shows as a border.
    ui.rect({track.x - 3.0f, track.y - 3.0f, track.width + 6.0f, track.height + 6.0f}, {0.04f, 0.1f, 0.2f, 0.35f}, 14.0f);
    UiImage fill;
    fill.texture.kind = TextureKind::Gradient;
    fill.texture.axis = PatternAxis::Horizontal;
    fill.texture.primary = colourFromHex(0x7ED957);
    fill.texture.secondary = colourFromHex(0xFFD23F);
    fill.fill = FillMethod::Horizontal;
    // Swings between 0.45 and 0.65, well inside the range of 0 to 1.
    fill.fillAmount = 0.55f + 0.1f * std::sin(seconds);
    ui.image(track, fill);
    // Uses the same amount for its width, so the highlight ends where the fill does.
    ui.rect({track.x, track.top() - 7.0f, track.width * fill.fillAmount, 4.0f}, {1.0f, 1.0f, 1.0f, 0.35f});
}

void drawBallsLeft(UiPainter& ui) {
    constexpr int kBalls = 5;
    constexpr int kLeft = 3;
    for (int i = 0; i < kBalls; ++i) {
        const glm::vec2 c{44.0f + 46.0f * static_cast<float>(i), 56.0f};
        ui.circle(c, 17.0f, i < kLeft ? colourFromHex(0xFF5E7E) : glm::vec4(0.1f, 0.15f, 0.25f, 0.35f));
        ui.circleOutline(c, 17.0f, kWhite, 3.0f);
    }
}

void drawHint(UiPainter& ui, glm::vec2 screen, float seconds) {
    TextStyle hint = bold(36.0f);
    // Pulses between 0.5 and 1, so the hint never vanishes.
    hint.colour.a = 0.75f + 0.25f * std::sin(seconds * 4.0f);
    const UiRect pill{screen.x * 0.5f - 150.0f, 112.0f, 300.0f, 56.0f};
    ui.rect(pill, {0.04f, 0.1f, 0.2f, 0.3f}, 28.0f);
    ui.text(pill, "Flick to throw!", hint);
}

void drawUi(UiPainter& ui, float seconds) {
    const glm::vec2 screen = ui.screenSize();
    drawTopBar(ui, screen);
    drawLevelProgress(ui, screen, seconds);
    drawBallsLeft(ui);
    drawHint(ui, screen, seconds);
}

// Tries a window on screen first and falls back to a hidden offscreen one. The second attempt can
// fail as well, so the caller must check for null.
std::unique_ptr<Window> openDemoWindow() {
    if (auto window = Window::open()) return window;
    Log::info("render demo: no window on a screen; drawing offscreen");
    WindowOptions offscreen;
    offscreen.offscreen = true;
    offscreen.visible = false;
    return Window::open(offscreen);
}

}  // namespace

// Returns false if the window, renderer or UI layer cannot be made, or if saving the screenshot
// fails. The three are created in order of need, and locals are destroyed in reverse, so the UI
// layer goes before the renderer and window it was made from.
bool runRenderDemo(double seconds, const std::string& screenshotPath) {
    auto window = openDemoWindow();
    if (!window) return false;
    auto renderer = Renderer::create(*window);
    if (!renderer) return false;
    auto ui = UiLayer::create(*window, renderer->textures());
    if (!ui) return false;

    RenderScene scene;
    const auto start = std::chrono::steady_clock::now();
    bool ok = true;
    for (bool last = false; !last;) {
        // Zero seconds makes the test below true at once, so a close request still finishes this
        // frame, screenshot included.
        if (window->pollEvents().closeRequested) seconds = 0.0;
        const float now = std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
        // Decided before drawing, so at least one frame is drawn even when seconds is 0, and the
        // last frame knows that it is the last.
        last = now >= seconds;
        // A screenshot uses the requested time rather than the measured one, so the scene in it
        // does not depend on how late the last frame began.
        buildScene(scene, last && !screenshotPath.empty() ? static_cast<float>(seconds) : now);
        renderer->draw(scene, window->drawableSize());
        ui->beginFrame();
        drawUi(ui->painter(), now);
        ui->endFrame();
        // Comes after the UI is drawn and before present gives the frame away.
        if (last && !screenshotPath.empty()) ok = saveScreenshot(*window, screenshotPath);
        window->present();
    }
    return ok;
}

}  // namespace engine
