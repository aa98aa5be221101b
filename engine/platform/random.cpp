/*
 * Draws ints, floats and points from one shared generator, so the order of calls, as well as the
 * seed, decides what each call returns.
 */
#include "engine/platform/random.h"

#include <cmath>

namespace engine {

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(gen_);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
    // Both ends reachable: draw on a closed integer grid.
    constexpr std::uint32_t kSteps = 1u << 24;
    // The grid has 2^24 + 1 points, 0 to 16777216, each exact in a float, so t reaches both 0 and
    // 1.
    std::uniform_int_distribution<std::uint32_t> d(0, kSteps);
    const float t = static_cast<float>(d(gen_)) / static_cast<float>(kSteps);
    return minInclusive + (maxInclusive - minInclusive) * t;
}

glm::vec3 Random::insideUnitSphere() {
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    for (;;) {
        glm::vec3 p(d(gen_), d(gen_), d(gen_));
        // Points outside are drawn again, which keeps the rest evenly spread.
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec2 Random::insideUnitCircle() {
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    for (;;) {
        glm::vec2 p(d(gen_), d(gen_));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace engine
