/*
 * Converts float colours to bytes and stores, reads and saves RGBA8 images. at() and set() find a
 * pixel at byte (y * width + x) * 4, counting rows from the bottom; writePng() turns that order
 * round for the file.
 */
#include "engine/render/image.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

namespace {
std::uint8_t toByte(float v) {
    // Clamping comes first so that the result fits a byte; 0.5 gives 127.5, which rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Rgba8 toRgba8(const glm::vec4& c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

// Neither size may be negative, as the product is taken in an unsigned type.
Image::Image(int w, int h, Rgba8 fill) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4) {
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = fill.r;
        rgba[i + 1] = fill.g;
        rgba[i + 2] = fill.b;
        rgba[i + 3] = fill.a;
    }
}

Rgba8 Image::at(int x, int y) const {
    // An empty image has no edge pixel to clamp to, so it reads as the default, opaque black.
    if (empty()) return {};
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

// Unlike at(), this does not clamp: x and y must lie inside the image.
void Image::set(int x, int y, Rgba8 c) {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    rgba[i] = c.r;
    rgba[i + 1] = c.g;
    rgba[i + 2] = c.b;
    rgba[i + 3] = c.a;
}

bool writePng(const Image& image, const std::string& path) {
    // The fields are public, so the buffer may not match the sizes; stb would then read past its
    // end.
    if (image.empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        Log::error("screenshot: no pixels to write to " + path);
        return false;
    }
    const int stride = image.width * 4;
    // Row 0 is the bottom; the file wants the top first, so hand stb the last row and a negative stride.
    const std::uint8_t* lastRow = image.rgba.data() + static_cast<std::size_t>(image.height - 1) * stride;
    // With three rows stb starts at row 2 and steps back through 1 to 0.
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, lastRow, -stride) == 0) {
        Log::error("screenshot: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace engine
