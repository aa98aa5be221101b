#pragma once
// Reading back the frame being drawn: call after drawing and before Window::present().
#include <string>

#include <glm/vec2.hpp>

#include "engine/render/image.h"

namespace engine {

class Window;

Image readFramebuffer(glm::ivec2 size);

// Writes the current frame of the window to a PNG file; logs and returns false on failure.
bool saveScreenshot(Window& window, const std::string& path);

}  // namespace engine
