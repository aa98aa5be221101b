#pragma once
// ImGui on the window: fonts, the per-frame draw list behind UiPainter, and the hook for an
// immediate-mode tool window (the inspector). Create after the Renderer, destroy before the Window.
#include <functional>
#include <memory>

#include "engine/render/ui_fonts.h"
#include "engine/render/ui_painter.h"

namespace engine {

class TextureCache;
class Window;

class UiLayer {
public:
    // Empty when ImGui's SDL or OpenGL back end does not start (logged).
    static std::unique_ptr<UiLayer> create(Window& window, TextureCache& textures);
    // With fonts built beforehand (buildUiFontAtlas); rebuilt when made for another pixel ratio.
    static std::unique_ptr<UiLayer> create(Window& window, TextureCache& textures, UiFontAtlas fonts);
    ~UiLayer();
    UiLayer(const UiLayer&) = delete;
    UiLayer& operator=(const UiLayer&) = delete;

    // After Window::pollEvents and Renderer::draw; UI drawn between these lands over the scene.
    void beginFrame();
    UiPainter& painter();
    void endFrame();

    // Called inside the ImGui frame at endFrame, over the game's UI; empty to remove.
    void setInspector(std::function<void()> drawInspector);

    // An ImGui window is under the pointer or typing: the game should not take the input.
    bool capturesPointer() const;
    bool capturesKeyboard() const;
    bool usesBuiltInFont() const;

private:
    struct Impl;
    explicit UiLayer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
