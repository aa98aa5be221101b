#pragma once
// What the drag launchers of the table balls and of the throwable items share: press, slide
// and release on the thing itself, then a quick throw at the release point or, after holding
// off it for half a second, a lob that lands on the aimed point.
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/object/component.h"
#include "engine/physics/collision.h"
#include "engine/physics/plane.h"
#include "game/launcher/launch_data.h"

namespace game::launcher {

// The numbers that differ between a ball and an item.
struct DragFeel {
    float pressMass;
    float releaseMass;
};
inline constexpr float kDragMass = 250.0f;
inline constexpr float kHeldDrag = 50.0f;
inline constexpr float kReleasedDrag = 1.0f;
inline constexpr float kLobHoldSeconds = 0.5f;
inline constexpr float kMaxHoldSeconds = 1.0f;
inline constexpr float kNoThrowBelow = 0.2f;  // share of the screen height
inline constexpr float kThrowDelay = 0.01f;
inline constexpr float kComeBackDelay = 0.02f;
inline constexpr float kQuickSpin = 90000.0f;
inline constexpr float kLobSpin = 10000.0f;
// Enough balls left that the launcher refills after a throw.
inline constexpr int kRefillAbove = 3;
// The pointer is read as this screen point, so only its horizontal position counts.
inline constexpr float kPointerReadY = 0.11f;
inline constexpr float kPointerReadZ = -0.07f;

// The aiming plane z = 5.
inline engine::Plane aimingPlane() { return engine::Plane(glm::vec3(0.0f, 0.0f, 1.0f), -5.0f); }

}  // namespace game::launcher

// Base is engine::Component or a singleton base over the final class.
template <class Base>
class DragLauncher : public Base {
public:
    engine::Ref<engine::GameObject> ball;
    engine::Ref<engine::GameObject> ballPrefab;
    engine::Ref<engine::GameObject> target;
    float force = 1.0f;
    bool shoot = true;
    engine::Ref<engine::GameObject> TargetLocked;
    float heightNew = 5.0f;
    glm::vec3 displacementXZ{0.0f};
    engine::Plane plane = game::launcher::aimingPlane();
    engine::Ref<engine::GameObject> shootBall1;
    float timer = 0.0f;
    glm::vec3 point{0.0f};
    engine::RaycastHit hit;
    float clampXMin = -1.0f;
    float clamXMax = 1.0f;
    float speed = 15.0f;
    float _sensitivity = 0.6f;
    glm::vec3 _mouseReference{0.0f};
    glm::vec3 _mouseOffset{0.0f};
    glm::vec3 _rotation{0.0f};
    glm::vec3 first{0.0f};
    glm::vec3 second{0.0f};
    game::launcher::LaunchData LaunchData;

    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;

    void Launch();
    void Launching();
    // Where the lob goes and how fast, from the new ball's position.
    std::optional<game::launcher::LaunchData> CalculateLaunchData() const;

protected:
    virtual game::launcher::DragFeel feel() const = 0;
    // After a release that throws: what happens to the launcher and the ball count.
    virtual void thrownOnRelease() = 0;
    // After a throw has spawned its ball.
    virtual void afterThrow() = 0;

    void tuneBody(float mass, float drag);
    void showBody(bool on);
    engine::GameObject* spawnBall();
    void quickThrowAt(const glm::vec3& aim);
};

#include "game/launcher/drag_launcher_impl.h"
