#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <random>

namespace engine {

// Seedable randomness: the same seed gives the same game.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
    void seed(std::uint64_t s) { gen_.seed(s); }
    // [minInclusive, maxExclusive); returns min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // [min, max], both included.
    float Range(float minInclusive, float maxInclusive);
    float value() { return Range(0.0f, 1.0f); }
    glm::vec3 insideUnitSphere();
    glm::vec2 insideUnitCircle();

private:
    std::mt19937_64 gen_;
};

}  // namespace engine
