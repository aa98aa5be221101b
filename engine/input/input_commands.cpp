// The automation driver's pointer verbs: bots and tests press, drag and swipe as a finger would,
// and ask what the main camera's ray would hit.
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/automation/driver.h"
#include "engine/camera/camera.h"
#include "engine/input/input_module.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/engine.h"

namespace engine {
namespace {

// Integers and fractions both pass; a numeric string such as "12" is refused.
float finiteNumber(const Json& request, const char* name) {
    const Json& v = AutomationDriver::Arg(request, name);
    if (!v.is_number()) throw AutomationError(std::string("\"") + name + "\" must be a number");
    const double d = v.get<double>();
    if (!std::isfinite(d)) throw AutomationError(std::string("\"") + name + "\" must be a finite number");
    return static_cast<float>(d);
}

glm::vec2 screenPoint(const Json& request, const char* name) {
    const Json& v = AutomationDriver::Arg(request, name);
    // The size is tested before the elements are read, so v[0] and v[1] exist by then.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw AutomationError(std::string("\"") + name + "\" must be [x, y] in screen pixels");
    const glm::vec2 p{v[0].get<float>(), v[1].get<float>()};
    // Tested after the conversion, because a number that is finite as a double, such as 1e300, can
    // become infinite as a float.
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        throw AutomationError(std::string("\"") + name + "\" must be finite numbers");
    return p;
}

PointerKind pointerKind(const Json& request) {
    const Json& a = AutomationDriver::Arg(request, "action");
    // A value that is not a string becomes an empty one and so ends in the same error as an
    // unknown word.
    const std::string action = a.is_string() ? a.get<std::string>() : std::string();
    if (action == "down") return PointerKind::Down;
    if (action == "move") return PointerKind::Move;
    if (action == "up") return PointerKind::Up;
    throw AutomationError("\"action\" must be \"down\", \"move\" or \"up\"");
}

Json vec(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }

}  // namespace

void InputModule::addAutomationCommands() {
    AutomationDriver* driver = engine_.module<AutomationDriver>();
    // Without a driver there is nobody to serve; the rest of the module works the same.
    if (!driver) return;

    driver->addCommand(
        "pointer", "{action:down|move|up, x, y[, step:false]}: a finger event in screen pixels (y up), then one frame",
        [this, driver](const Json& r) {
            const PointerKind kind = pointerKind(r);
            // Both coordinates are checked before the call, so a bad request leaves nothing in the
            // queue.
            QueuePointer(kind, finiteNumber(r, "x"), finiteNumber(r, "y"));
            // With step false the event stays queued and the answer shows the state before it,
            // which lets several events be gathered into one frame.
            if (r.value("step", true)) engine_.StepFrames(1);
            // Read after the frame, so an "up" that was played answers held false and object null.
            const GameObject* pressed = pressedObject();
            return Json{{"held", held_},
                        {"position", {position_.x, position_.y}},
                        {"ui", pressTakenByUi()},
                        {"object", pressed ? driver->DescribeObject(*pressed) : Json(nullptr)}};
        });

    driver->addCommand(
        "swipe", "{from:[x,y], to:[x,y], seconds:S}: down, moves spread over S seconds of frames, up",
        [this](const Json& r) {
            const glm::vec2 from = screenPoint(r, "from");
            const glm::vec2 to = screenPoint(r, "to");
            const float seconds = finiteNumber(r, "seconds");
            if (seconds < 0.0f || seconds > 60.0f) throw AutomationError("\"seconds\" must be 0 .. 60");
            // Half a second at a headlessFps of 60 gives 30 moves. At least one is made even for 0
            // seconds, so the pointer reaches the end point before the release.
            const int frames = std::max(1, static_cast<int>(std::lround(seconds * engine_.options().headlessFps)));
            const double started = engine_.clock().unscaledTime();
            QueuePointer(PointerKind::Down, from.x, from.y);
            // The press gets a frame of its own, so OnMouseDown and the first move fall in
            // different frames.
            engine_.StepFrames(1);
            for (int i = 1; i <= frames; ++i) {
                // i starts at 1 because the press already stands at from: with 4 frames the moves
                // are at 1/4, 2/4, 3/4 and the end.
                const glm::vec2 p = from + (to - from) * (static_cast<float>(i) / frames);
                QueuePointer(PointerKind::Move, p.x, p.y);
                // The release shares the last move's frame, so the total is the press frame plus
                // the moves: 31 for 30 moves.
                if (i == frames) QueuePointer(PointerKind::Up, to.x, to.y);
                engine_.StepFrames(1);
            }
            // The seconds are measured on the engine's clock, so they can differ from the ones
            // asked for.
            return Json{{"frames", frames + 1}, {"seconds", engine_.clock().unscaledTime() - started}};
        });

    // Casts the same ray as a press but queues nothing, steps no frame and does not ask uiHitTest,
    // so a collider reported here may still lie under a widget that would take the press.
    driver->addCommand("raycast", "{x, y}: what the main camera's ray through that screen point hits", [this, driver](const Json& r) {
        const glm::vec2 p{finiteNumber(r, "x"), finiteNumber(r, "y")};
        const Camera* camera = Camera::main();
        if (!camera) throw AutomationError("there is no active camera");
        PhysicsWorld* physics = PhysicsWorld::of(engine_);
        RaycastHit hit;
        // A missing physics world is answered like a miss, not as an error; a missing camera above
        // is an error.
        if (!physics || !physics->Raycast(camera->ScreenPointToRay(p), hit, std::numeric_limits<float>::infinity()))
            return Json{{"hit", false}};
        return Json{{"hit", true},
                    {"object", driver->DescribeObject(*hit.gameObject)},
                    {"collider", hit.collider->typeName()},
                    {"trigger", hit.collider->isTrigger()},
                    {"point", vec(hit.point)},
                    {"normal", vec(hit.normal)},
                    {"distance", hit.distance}};
    });
}

}  // namespace engine
