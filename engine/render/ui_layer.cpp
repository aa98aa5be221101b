/*
 * Puts ImGui on an SDL and OpenGL window, so that the game's UI and a tool callback share one
 * ImGui frame. Creation runs in steps, and a failed step discards the whole layer. beginFrame
 * opens the frame and points the painter at the background draw list; endFrame closes the painter,
 * runs the callback and submits the draw data to GL. The inFrame flag pairs the two calls.
 */
#include "engine/render/ui_layer.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <utility>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "engine/log/log.h"
#include "engine/render/gl_api.h"
#include "engine/render/imgui_painter.h"
#include "engine/render/ui_fonts.h"
#include "engine/render/window.h"
#include "engine/render/window_access.h"

namespace engine {

struct UiLayer::Impl {
    Window& window;
    ImGuiContext* context = nullptr;
    bool sdlBackend = false;
    bool glBackend = false;
    bool inFrame = false;
    // Also declared before the painter, whose constructor takes fonts.fonts: members are
    // initialised in declaration order.
    UiFontAtlas fonts;  // outlives the context, which only borrows it
    ImGuiPainter painter;
    std::function<void()> inspector;

    Impl(Window& w, TextureCache& textures, UiFontAtlas prepared)
        : window(w), fonts(std::move(prepared)), painter(textures, fonts.fonts) {}

    // Undoes only what start() completed, in reverse, going by the flags and the context pointer.
    // The listener goes first, so no event can reach a back end that has shut down.
    ~Impl() {
        WindowAccess::setRawEventListener(window, nullptr);
        if (context == nullptr) return;
        ImGui::SetCurrentContext(context);
        if (inFrame) ImGui::EndFrame();
        if (glBackend) ImGui_ImplOpenGL3_Shutdown();
        if (sdlBackend) ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(context);
    }

    bool start() {
        window.makeCurrent();
        // Fonts made for another screen's pixel density would be blurred or oversized.
        if (!fonts.atlas || fonts.pixelRatio != std::max(pixelRatio(), 1.0f)) fonts = buildUiFontAtlas(pixelRatio());
        // The fonts are settled before this point because the context takes the atlas pointer
        // here; replacing the atlas later would leave it dangling.
        context = ImGui::CreateContext(fonts.atlas.get());
        ImGui::SetCurrentContext(context);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // the inspector keeps no layout file in the working directory
        io.LogFilename = nullptr;
        // The inspector's text; the painter passes sizes itself.
        io.FontGlobalScale = fonts.builtIn ? 1.0f : 1.0f / fonts.pixelRatio;
        if (fonts.builtIn) {
            Log::warning(std::string("UI font not found (") + kUiFontPath + "); using ImGui's built-in font");
        }
        styleInspector();
        sdlBackend = ImGui_ImplSDL2_InitForOpenGL(WindowAccess::sdlWindow(window), WindowAccess::glContext(window));
        if (!sdlBackend) {
            Log::error("UI: ImGui's SDL back end does not start");
            return false;
        }
        // The string becomes the first line of the back end's shaders, so it must suit the
        // window's GL context.
        glBackend = ImGui_ImplOpenGL3_Init("#version 330 core");
        if (!glBackend) {
            Log::error("UI: ImGui's OpenGL back end does not start");
            return false;
        }
        // Its shaders and the font texture now, not in the first frame.
        ImGui_ImplOpenGL3_CreateDeviceObjects();
        // Registered last, once both back ends run, because the handler needs a live ImGui
        // context.
        WindowAccess::setRawEventListener(window, [](const SDL_Event& e) { ImGui_ImplSDL2_ProcessEvent(&e); });
        return true;
    }

    // Framebuffer pixels per window pixel, measured across: a 1280 wide window with a 2560 wide
    // drawable gives 2. A window of zero width counts as 1, which avoids the division.
    float pixelRatio() const {
        const glm::ivec2 size = window.size();
        return size.x > 0 ? static_cast<float>(window.drawableSize().x) / static_cast<float>(size.x) : 1.0f;
    }

    static void styleInspector() {
        ImGui::StyleColorsDark();
        ImGuiStyle& style = ImGui::GetStyle();
        style.WindowRounding = 6.0f;
        style.FrameRounding = 4.0f;
        style.GrabRounding = 4.0f;
        style.Colors[ImGuiCol_WindowBg].w = 0.92f;
    }
};

std::unique_ptr<UiLayer> UiLayer::create(Window& window, TextureCache& textures) {
    // An atlas-less UiFontAtlas makes start() build the fonts itself.
    return create(window, textures, UiFontAtlas{});
}

std::unique_ptr<UiLayer> UiLayer::create(Window& window, TextureCache& textures, UiFontAtlas fonts) {
    auto impl = std::make_unique<Impl>(window, textures, std::move(fonts));
    // Returning here destroys impl, whose destructor cleans up the half-finished start.
    if (!impl->start()) return nullptr;
    return std::unique_ptr<UiLayer>(new UiLayer(std::move(impl)));
}

UiLayer::UiLayer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
UiLayer::~UiLayer() = default;

// A repeated call within a frame does nothing. The back ends go before ImGui::NewFrame because it
// reads the display size and input they supply.
void UiLayer::beginFrame() {
    if (impl_->inFrame) return;
    impl_->window.makeCurrent();
    ImGui::SetCurrentContext(impl_->context);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    impl_->inFrame = true;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    impl_->painter.beginFrame(ImGui::GetBackgroundDrawList(), {display.x, display.y});
}

UiPainter& UiLayer::painter() { return impl_->painter; }

void UiLayer::endFrame() {
    if (!impl_->inFrame) return;
    // The painter finishes while the ImGui frame is still open, and Render then closes that frame,
    // so nothing may be drawn after it.
    impl_->painter.endFrame();
    if (impl_->inspector) impl_->inspector();
    ImGui::Render();
    impl_->inFrame = false;
    const glm::ivec2 drawable = impl_->window.drawableSize();
    // Earlier drawing may have left another target or viewport set. The viewport takes drawable
    // pixels, not window pixels, to cover the whole framebuffer on high-DPI screens.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawable.x, drawable.y);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void UiLayer::setInspector(std::function<void()> drawInspector) { impl_->inspector = std::move(drawInspector); }

// ImGui works this flag out in NewFrame, so the answer dates from the latest beginFrame.
bool UiLayer::capturesPointer() const {
    ImGui::SetCurrentContext(impl_->context);
    return ImGui::GetIO().WantCaptureMouse;
}

bool UiLayer::capturesKeyboard() const {
    ImGui::SetCurrentContext(impl_->context);
    return ImGui::GetIO().WantCaptureKeyboard;
}

bool UiLayer::usesBuiltInFont() const { return impl_->fonts.builtIn; }

}  // namespace engine
