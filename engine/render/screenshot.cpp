/*
 * Copies the window's default framebuffer into an RGBA image and writes it out as a PNG, with the
 * window's context made current first because the read depends on it.
 */
#include "engine/render/screenshot.h"

#include "engine/render/gl_api.h"
#include "engine/render/window.h"

namespace engine {

Image readFramebuffer(glm::ivec2 size) {
    // An empty size returns before any GL call.
    if (size.x <= 0 || size.y <= 0) return {};
    Image image(size.x, size.y);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    return image;
}

bool saveScreenshot(Window& window, const std::string& path) {
    window.makeCurrent();
    return writePng(readFramebuffer(window.drawableSize()), path);
}

}  // namespace engine
