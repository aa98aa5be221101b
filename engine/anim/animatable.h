#pragma once
// What an animation clip may drive on a component besides the transform. Widgets and renderers
// implement these so clips never need to know the concrete component types.
#include <glm/vec4.hpp>

namespace engine {

class AnimatedColour {
public:
    virtual ~AnimatedColour() = default;
    virtual glm::vec4 animatedColour() const = 0;
    virtual void setAnimatedColour(const glm::vec4& colour) = 0;
};

class AnimatedFill {
public:
    virtual ~AnimatedFill() = default;
    virtual float animatedFill() const = 0;
    virtual void setAnimatedFill(float amount) = 0;
};

}  // namespace engine
