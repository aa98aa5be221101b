/*
 * Holds a rectangle as a corner plus a size and derives its far edges, centre and hit test from
 * those four numbers.
 */
#pragma once
// An axis-aligned rectangle: x, y is the bottom-left corner (y up), like screen pixels.
#include <glm/vec2.hpp>

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // All four edges count as inside, so a point on the border shared by two touching rects is in
    // both.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }

    // A centre of (10, 10) with size (4, 2) gives x = 8, y = 9.
    static Rect FromCenter(glm::vec2 c, glm::vec2 size) {
        return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
