#pragma once
// A named clip: keyframed curves on the animated object or its children, plus timed events.
// Clips are plain data, built in code or loaded from JSON, and shared between copies of an object.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;

enum class WrapMode { Once, Loop, PingPong, ClampForever };

// How a key eases into the next one.
enum class KeyEase { Linear, EaseIn, EaseOut, EaseInOut, Step };

enum class AnimatedProperty {
    LocalPosition,  // xyz
    LocalEuler,     // xyz degrees
    LocalScale,     // xyz
    Colour,         // rgba of an Image/Text or a MeshRenderer's material
    FillAmount,     // x: an Image's fill amount
    Active,         // x >= 0.5: the target object is active
    Field,          // x: a reflected number field, named by `component` and `field`
};

struct Keyframe {
    float time = 0.0f;
    glm::vec4 value{0.0f};
    KeyEase ease = KeyEase::Linear;
};

struct AnimationCurve {
    std::string path;  // child path from the animated object ("" = the object itself)
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::string component;  // Field only: reflected type name, e.g. "Slider"
    std::string field;      // Field only: reflected field name, e.g. "value"
    std::vector<Keyframe> keys;  // sorted by time

    // The value at time t; before the first key the first value, after the last the last.
    glm::vec4 Evaluate(float t) const;
};

struct AnimationEvent {
    float time = 0.0f;
    std::string function;  // reflected method on a component of the animated object
    Json argument;         // null: called with no argument
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;  // sorted by time

    // Builders for clips written in code.
    AnimationClip& curve(std::string path, AnimatedProperty property, std::vector<Keyframe> keys);
    AnimationClip& fieldCurve(std::string path, std::string component, std::string field,
                              std::vector<Keyframe> keys);
    AnimationClip& event(float time, std::string function, Json argument = nullptr);

    // Reads {"name","length","wrap","curves":[{"path","property","keys":[{"t","v":[...],"ease"}]}],
    // "events":[{"t","function","arg"}]}; throws std::invalid_argument naming the bad place.
    static AnimationClip FromJson(const Json& j);
};

using SharedClip = std::shared_ptr<const AnimationClip>;

}  // namespace engine
