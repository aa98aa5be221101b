#pragma once
// RGBA8 pixels with row 0 at the bottom, the way OpenGL reads and samples them.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

Rgba8 toRgba8(const glm::vec4& colour);

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Image() = default;
    Image(int w, int h, Rgba8 fill = {});

    bool empty() const { return width <= 0 || height <= 0; }
    // x from the left, y from the bottom; points outside read the nearest edge pixel.
    Rgba8 at(int x, int y) const;
    void set(int x, int y, Rgba8 c);
};

// Writes a PNG (top row first, as image files are). Logs and returns false when it cannot.
bool writePng(const Image& image, const std::string& path);

}  // namespace engine
