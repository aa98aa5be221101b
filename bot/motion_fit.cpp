#include "bot/motion_fit.h"

#include <cmath>

#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace bot {

Motion FitMotion(const std::vector<Sighting>& seen) {
    Motion out;
    if (seen.empty()) return out;
    out.position = seen.back().position;
    if (seen.size() < 3) return out;
    // p(s) = p0 + v s + a s²/2, s the time before the last look: the normal equations.
    const double last = seen.back().time;
    glm::dmat3 normal(0.0);
    glm::dvec3 sums[3] = {glm::dvec3(0.0), glm::dvec3(0.0), glm::dvec3(0.0)};
    for (const Sighting& s : seen) {
        const double t = s.time - last;
        const double basis[3] = {1.0, t, 0.5 * t * t};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) normal[c][r] += basis[r] * basis[c];
            sums[r] += basis[r] * glm::dvec3(s.position);
        }
    }
    const double det = glm::determinant(normal);
    // Looks at (nearly) one moment tell nothing about a motion.
    if (!(std::fabs(det) > 1e-18)) return out;
    const glm::dmat3 inverse = glm::inverse(normal);
    glm::dvec3 coefficient[3];
    for (int r = 0; r < 3; ++r)
        coefficient[r] = inverse[0][r] * sums[0] + inverse[1][r] * sums[1] + inverse[2][r] * sums[2];
    out.position = glm::vec3(coefficient[0]);
    out.velocity = glm::vec3(coefficient[1]);
    out.acceleration = glm::vec3(coefficient[2]);
    return out;
}

}  // namespace bot
