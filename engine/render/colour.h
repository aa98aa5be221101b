#pragma once
// Colours are plain glm::vec4 rgba in 0..1; this turns designer hex values into them.
#include <cstdint>

#include <glm/vec4.hpp>

namespace engine {

constexpr glm::vec4 colourFromHex(std::uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFFu) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFFu) / 255.0f,
            static_cast<float>(rgb & 0xFFu) / 255.0f, alpha};
}

}  // namespace engine
