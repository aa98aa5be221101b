/*
 * Turns a fill amount into the polygon that covers the visible part of a rect, with y pointing up.
 * fillPolygon() clamps the amount, settles the full and empty cases, and then cuts a quad for
 * straight fills or calls radial() for a sweep around the centre. A radial result has at most
 * seven points (centre, start, four corners, end), which fits the eight of FillPolygon.
 */
#include "engine/render/fill_geometry.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

FillPolygon quad(float x0, float y0, float x1, float y1) {
    FillPolygon p;
    p.points[0] = {x0, y0};
    p.points[1] = {x1, y0};
    p.points[2] = {x1, y1};
    p.points[3] = {x0, y1};
    p.count = 4;
    return p;
}

// Angles run counter-clockwise from the positive x axis.
float startAngle(FillOrigin origin) {
    switch (origin) {
        case FillOrigin::Right: return 0.0f;
        case FillOrigin::Top: return glm::half_pi<float>();
        case FillOrigin::Left: return glm::pi<float>();
        case FillOrigin::Bottom: return 1.5f * glm::pi<float>();
    }
    return 0.0f;
}

float wrapAngle(float a) {
    const float full = glm::two_pi<float>();
    a = std::fmod(a, full);
    // fmod keeps the sign of its input, so a negative angle needs a full turn added: -90 degrees
    // becomes 270.
    return a < 0.0f ? a + full : a;
}

// Where a ray from the centre at `angle` leaves the rect.
glm::vec2 boundaryPoint(const UiRect& r, float angle) {
    const glm::vec2 d{std::cos(angle), std::sin(angle)};
    const float hw = r.width * 0.5f;
    const float hh = r.height * 0.5f;
    // The ray meets a vertical side after tx and a horizontal side after ty; the nearer one is the
    // exit. A direction almost parallel to a side gets a huge distance, which avoids dividing by
    // zero and lets the other side win.
    const float tx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e30f;
    const float ty = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e30f;
    return r.centre() + d * std::min(tx, ty);
}

// For a square filled a quarter clockwise from the top, the sweep is 90 degrees. The top right
// corner lies 45 degrees into it and is kept; the bottom right lies at 135 and is dropped. The fan
// is then centre, top middle, top right corner, right middle.
FillPolygon radial(const UiRect& r, float amount, FillOrigin origin, bool clockwise) {
    const float sweep = amount * glm::two_pi<float>();
    const float start = startAngle(origin);
    const float sign = clockwise ? -1.0f : 1.0f;
    const float hw = r.width * 0.5f;
    const float hh = r.height * 0.5f;

    // Corners the sweep passes, by how far into the sweep they lie.
    std::array<float, 4> cornerOffsets{};
    int corners = 0;
    for (const float corner : {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw), std::atan2(-hh, hw)}) {
        const float offset = wrapAngle((corner - start) * sign);
        // A corner exactly at the start or the end is skipped, since those points are added
        // anyway.
        if (offset <= 0.0f || offset >= sweep) continue;
        int at = corners++;  // insertion keeps them in sweep order
        for (; at > 0 && cornerOffsets[at - 1] > offset; --at) cornerOffsets[at] = cornerOffsets[at - 1];
        cornerOffsets[at] = offset;
    }

    FillPolygon p;
    p.points[p.count++] = r.centre();
    p.points[p.count++] = boundaryPoint(r, start);
    for (int i = 0; i < corners; ++i) p.points[p.count++] = boundaryPoint(r, start + sign * cornerOffsets[i]);
    p.points[p.count++] = boundaryPoint(r, start + sign * sweep);
    return p;
}

}  // namespace

FillPolygon fillPolygon(const UiRect& r, FillMethod method, float amount, FillOrigin origin, bool clockwise) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    // Full is tested before the size, so an unfilled image gives a quad even when the rect is
    // empty.
    if (method == FillMethod::None || amount >= 1.0f) return quad(r.x, r.y, r.right(), r.top());
    if (amount <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return {};
    switch (method) {
        case FillMethod::Horizontal:
            // Origins other than Right fill from the left. From the right, a quarter of a rect
            // spanning x 10 to 110 covers 85 to 110.
            if (origin == FillOrigin::Right) return quad(r.right() - r.width * amount, r.y, r.right(), r.top());
            return quad(r.x, r.y, r.x + r.width * amount, r.top());
        case FillMethod::Vertical:
            if (origin == FillOrigin::Top) return quad(r.x, r.top() - r.height * amount, r.right(), r.top());
            return quad(r.x, r.y, r.right(), r.y + r.height * amount);
        case FillMethod::Radial: return radial(r, amount, origin, clockwise);
        case FillMethod::None: break;
    }
    return quad(r.x, r.y, r.right(), r.top());
}

}  // namespace engine
