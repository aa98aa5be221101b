#pragma once
// The visible part of a partly filled image, as a fan around its first point.
#include <array>

#include <glm/vec2.hpp>

#include "engine/render/ui_painter.h"

namespace engine {

struct FillPolygon {
    std::array<glm::vec2, 8> points{};
    int count = 0;  // 0: nothing shows
};

FillPolygon fillPolygon(const UiRect& rect, FillMethod method, float amount, FillOrigin origin, bool clockwise);

}  // namespace engine
