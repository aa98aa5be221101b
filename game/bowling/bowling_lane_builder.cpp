/*
 * Builds the bowling bonus scene in code: lane, rails, backstop, four pairs of walls, ball
 * template, spawn point and camera, all under one BowlingLane object. LaneBuilder first finds or
 * adds the BowlingMiniGame, then each build step creates objects and stores them in that game's
 * fields. NewRound is called last, once those fields are filled. Positions are local to the lane,
 * whose rolling surface lies at y = 0 with the walls along positive z.
 */
#include "game/bowling/bowling_lane_builder.h"

#include <string>

#include "engine/anim/mesh_renderer.h"
#include "engine/camera/camera.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/bowling/bowling_ball.h"
#include "game/bowling/bowling_mini_game.h"
#include "game/launcher/camera_follow.h"

namespace game::bowling {
namespace {

using engine::GameObject;
using glm::vec3;
using glm::vec4;

// Away from the level's table, so neither sees the other.
constexpr vec3 kLaneOrigin{60.0f, 0.0f, 0.0f};
constexpr float kLaneLength = 30.0f;
constexpr float kLaneWidth = 3.0f;
constexpr float kFirstWallZ = 7.0f;
constexpr float kWallGap = 4.0f;
// Despite the scale used elsewhere for sizes, this is the full size of one of the two blocks in a
// pair, not a half extent. Centred at x = -0.725 and 0.725, the blocks meet at 0 and reach 1.45 to
// each side, just inside the 3-wide lane.
constexpr vec3 kWallHalf{1.45f, 1.2f, 0.3f};
constexpr float kWallMass = 3.0f;
constexpr float kBallDiameter = 0.8f;
constexpr float kBallMass = 10.0f;
constexpr vec3 kCameraOffset{0.0f, 2.6f, -5.5f};

const vec4 kWallColours[] = {{0.95f, 0.35f, 0.30f, 1.0f}, {0.98f, 0.65f, 0.20f, 1.0f}, {0.35f, 0.75f, 0.95f, 1.0f},
                             {0.45f, 0.85f, 0.40f, 1.0f}};

// Mesh and collider are both unit-sized and get their dimensions from the object's scale, so they
// stay in step. A textured box gets a white material because its colour is already in the texture.
GameObject& box(engine::World& world, const std::string& name, GameObject& parent, vec3 at, vec3 size, vec4 colour,
                engine::TextureKind kind = engine::TextureKind::None) {
    GameObject* object = world.CreateObject(name, &parent);
    object->transform().setLocalPosition(at);
    object->transform().setLocalScale(size);
    engine::TextureDesc texture;
    texture.kind = kind;
    texture.primary = colour;
    texture.secondary = colour * 0.8f;
    object->AddComponent<engine::MeshRenderer>(engine::MeshShape::Box,
                                               engine::MakeMaterial(name, kind == engine::TextureKind::None ? colour : vec4(1.0f), texture));
    object->AddComponent<engine::BoxCollider>(vec3(1.0f));
    return *object;
}

class LaneBuilder {
public:
    LaneBuilder(engine::World& world, GameObject& bonus) : world_(world), bonus_(bonus) {}

    void build() {
        // The screens carry the game and its knob; a world without them gets a bare one.
        game_ = BowlingMiniGame::OnScreen();
        if (!game_) game_ = bonus_.AddComponent<BowlingMiniGame>();
        GameObject* lane = world_.CreateObject("BowlingLane", &bonus_);
        lane->transform().setLocalPosition(kLaneOrigin);
        buildLane(*lane);
        buildWalls(*lane);
        buildBall(*lane);
        buildCamera(*lane);
        game_->NewRound();
    }

private:
    void buildLane(GameObject& lane) {
        // The centre is half the thickness below zero, which puts the top at y = 0. Along z the
        // lane is centred at 13 and runs from -2 to 28, leaving 2 units behind the spawn point.
        box(world_, "Lane", lane, {0.0f, -0.15f, kLaneLength / 2.0f - 2.0f}, {kLaneWidth, 0.3f, kLaneLength},
            {0.85f, 0.65f, 0.40f, 1.0f}, engine::TextureKind::Noise);
        for (float side : {-1.0f, 1.0f})
            box(world_, side < 0 ? "RailLeft" : "RailRight", lane, {side * (kLaneWidth / 2.0f + 0.15f), 0.25f, kLaneLength / 2.0f - 2.0f},
                {0.3f, 0.5f, kLaneLength}, {0.25f, 0.25f, 0.3f, 1.0f});
        box(world_, "Backstop", lane, {0.0f, 1.0f, kLaneLength - 2.0f}, {kLaneWidth + 0.6f, 2.0f, 0.4f}, {0.2f, 0.2f, 0.25f, 1.0f});
    }

    void buildWalls(GameObject& lane) {
        // Rows are the multipliers 2 to 5 and columns the left and right block, so the loops can
        // fill the game's named fields by index.
        engine::Ref<GameObject>* slots[][2] = {{&game_->game1Obj2X, &game_->game2Obj2X},
                                               {&game_->game1Obj3X, &game_->game2Obj3X},
                                               {&game_->game1Obj4X, &game_->game2Obj4X},
                                               {&game_->game1Obj5X, &game_->game2Obj5X}};
        for (int m = 2; m <= 5; ++m) {
            // Multipliers 2, 3, 4 and 5 stand at z = 7, 11, 15 and 19.
            const float z = kFirstWallZ + kWallGap * static_cast<float>(m - 2);
            for (int half = 0; half < 2; ++half) {
                const float x = (half == 0 ? -1.0f : 1.0f) * kWallHalf.x / 2.0f;
                // The paying pair carries its multiplier as its name.
                GameObject& wall = box(world_, std::to_string(m), lane, {x, kWallHalf.y / 2.0f, z}, kWallHalf,
                                       kWallColours[m - 2], engine::TextureKind::Checker);
                wall.setTag(BowlingMiniGame::kBreakableTag);
                wall.AddComponent<engine::Rigidbody>()->setMass(kWallMass);
                *slots[m - 2][half] = &wall;
            }
        }
    }

    void buildBall(GameObject& lane) {
        GameObject* spawn = world_.CreateObject("SpawnPoint", &lane);
        // Ball radius 0.4 plus a gap of 0.02 gives y = 0.42, so a ball placed here starts just
        // clear of the lane.
        spawn->transform().setLocalPosition({0.0f, kBallDiameter / 2.0f + 0.02f, 0.0f});
        game_->spwanPoint = spawn;
        GameObject* ball = world_.CreateObject("BowlingBall", &lane);
        ball->transform().setLocalScale(vec3(kBallDiameter));
        engine::TextureDesc swirl;
        swirl.kind = engine::TextureKind::Stripes;
        swirl.primary = {0.15f, 0.15f, 0.55f, 1.0f};
        swirl.secondary = {0.35f, 0.25f, 0.85f, 1.0f};
        auto material = engine::MakeMaterial("BowlingBall", vec4(1.0f), swirl);
        material->glossiness = 0.8f;
        ball->AddComponent<engine::MeshRenderer>(engine::MeshShape::Sphere, material);
        // The radius is in local units: 0.5 times the scale of 0.8 gives 0.4, half of
        // kBallDiameter.
        ball->AddComponent<engine::SphereCollider>(0.5f);
        ball->AddComponent<engine::Rigidbody>()->setMass(kBallMass);
        ball->AddComponent<BowlingBall>();
        ball->SetActive(false);  // the template of the rolled ball
        game_->ballPrefab = ball;
        GameObject* confetti = world_.CreateObject("Confetti", &lane);
        confetti->SetActive(false);
        game_->confettie = confetti;
    }

    void buildCamera(GameObject& lane) {
        GameObject* camera = world_.CreateObject("BowlingCamera", &lane);
        camera->setTag(engine::Camera::kMainCameraTag);
        camera->transform().setLocalPosition(kCameraOffset);
        // Aims at z = 11 along the lane, where the second pair of walls stands. The position has
        // to be set first, because the direction is worked out from it.
        camera->transform().LookAt(lane.transform().position() + vec3(0.0f, 0.0f, kFirstWallZ + kWallGap));
        auto* lens = camera->AddComponent<engine::Camera>();
        lens->fieldOfView = 55.0f;
        lens->backgroundColor = {0.30f, 0.22f, 0.45f, 1.0f};
        auto* follow = camera->AddComponent<CameraFollow>();
        follow->Offset = kCameraOffset;
        // Starts switched off, so the camera keeps this opening view until other code enables the
        // follow.
        follow->setEnabled(false);
        game_->mainCameraForBowling = camera;
    }

    engine::World& world_;
    GameObject& bonus_;
    BowlingMiniGame* game_ = nullptr;
};

}  // namespace

// The builder lives only for this call, while the objects stay in the world. It does not look for
// an existing lane, so a second call would add another and point the game's fields at it.
void BuildBowlingLane(engine::World& world, GameObject& bonusLevel) { LaneBuilder(world, bonusLevel).build(); }

}  // namespace game::bowling
