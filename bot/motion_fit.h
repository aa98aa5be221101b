#pragma once
// Where a watched target is going: a few looks at it, fitted to a steady pull, so that a
// can's shudder on a moving stand between two frames is not taken for its speed.
#include <vector>

#include <glm/vec3.hpp>

namespace bot {

struct Sighting {
    double time = 0.0;
    glm::vec3 position{0.0f};
};

struct Motion {
    glm::vec3 position{0.0f};  // at the last look
    glm::vec3 velocity{0.0f};
    glm::vec3 acceleration{0.0f};
};

// Least squares through the sightings (oldest first); with fewer than three at distinct times,
// the last position and no motion.
Motion FitMotion(const std::vector<Sighting>& seen);

}  // namespace bot
