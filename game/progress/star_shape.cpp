/*
 * Builds a star out of UI images: five arms of shrinking diamonds, then a round core. Start does
 * all the work once, scaling each part from the star's radius.
 */
#include "game/progress/star_shape.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"

void StarShape::Start() {
    namespace ui = engine::ui;
    // The core is created last, so finding it means the star is already complete and nothing is
    // added twice.
    if (gameObject()->FindChild("Core")) return;
    float across = size;
    if (across <= 0.0f)
        if (auto* rect = gameObject()->GetComponent<ui::RectTransform>()) across = std::min(rect->sizeDelta().x, rect->sizeDelta().y);
    if (across <= 0.0f) return;
    // Each point tapers: squares turned onto a corner, smaller outwards, the last one's outer
    // corner on the star's rim.
    const float radius = across * 0.5f;
    constexpr float kSteps[][2] = {{0.30f, 0.60f}, {0.24f, 0.70f}, {0.18f, 0.80f}, {0.13f, 0.89f}, {0.08f, 0.97f}};  // half diagonal, outer corner
    for (int i = 0; i < kPoints; ++i) {
        // Starting at 90 degrees points the first arm straight up; 72 degrees separate the five.
        const float degrees = 90.0f + 72.0f * static_cast<float>(i);
        const glm::vec2 along(std::cos(glm::radians(degrees)), std::sin(glm::radians(degrees)));
        for (const auto& step : kSteps) {
            const float halfDiagonal = step[0] * radius;
            // Pulls the centre in by the half diagonal so the outer corner lands at step[1]. For
            // radius 50 the last diamond has half diagonal 4, centre 44.5 and corner 48.5.
            const glm::vec2 centre = along * (step[1] * radius - halfDiagonal);
            ui::Image& point = ui::CreateImage(*gameObject(), "Point" + std::to_string(i), colour,
                                               ui::Placement::Centre(centre, glm::vec2(halfDiagonal * 1.41421356f)));
            point.raycastTarget = false;
            point.transform().setLocalEulerAngles({0.0f, 0.0f, degrees - 45.0f});
        }
    }
    // A corner radius of half the side turns this square into a circle.
    ui::Image& core = ui::CreateImage(*gameObject(), "Core", colour, ui::Placement::Centre(glm::vec2(0.0f), glm::vec2(radius * 0.9f)),
                                      radius * 0.45f);
    core.raycastTarget = false;
}

void StarShape::reflect(engine::Reflector<StarShape>& r) {
    r.field("colour", &StarShape::colour).field("size", &StarShape::size);
}
