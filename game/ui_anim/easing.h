#pragma once
// The game's own easing: the value of an eased move at time t of d, from start to end.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/object/reflection.h"
#include "engine/object/reflector.h"

enum class EaseType {
    Linear, InBack, InBounce, InCirc, InCubic, InElastic, InExpo, InOutBack, InOutBounce, InOutCirc,
    InOutCubic, InOutExpo, InOutFlash, InOutQuad, InOutQuart, InOutQuint, InOutSine, InQuad, InQuart, InSine,
    OutBack, OutBounce, OutCirc, OutCubic, OutElastic, OutExpo, OutQuad, OutQuart, OutQuint, OutSine,
    EaseInQuad, EaseOutQuad,
};
inline constexpr int kEaseTypeCount = 32;

enum class TweenType { Once = 0, Loop = 1, PingPong = 2 };

struct TransitionParams {
    float duration = 1.0f;
    float delay = 0.0f;
    EaseType easing = EaseType::Linear;
};

class Easing {
public:
    // The eased share of the way (0 at u = 0, 1 at u = 1; overshoots for back and elastic).
    static float progress(EaseType ease, float u);
    static float changeValue(EaseType ease, float start, float end, float t, float d);
    static glm::vec2 changeVector2(EaseType ease, glm::vec2 start, glm::vec2 end, float t, float d);
    static glm::vec3 changeVector3(EaseType ease, glm::vec3 start, glm::vec3 end, float t, float d);
    static glm::vec4 changeVector4(EaseType ease, glm::vec4 start, glm::vec4 end, float t, float d);
};

namespace engine {
template <>
struct JsonCodec<TransitionParams> {
    static const char* kind() { return "object"; }
    static Json encode(const TransitionParams& p) {
        return Json{{"duration", p.duration}, {"delay", p.delay}, {"easing", static_cast<int>(p.easing)}};
    }
    static TransitionParams decode(const Json& j);
};
}  // namespace engine
