/*
 * Builds what a level is played with directly in code: camera, colliders, balls, throwable items,
 * net, fall line, sceneries, particles and effect templates. BuildLevelPlay() runs one short-lived
 * Setup, whose steps pass objects to each other through its fields, so their order in build()
 * matters. Things to be thrown or spawned are made under an inactive "Templates" object, and the
 * launchers, LevelBuilder and ball components hold references to them. References that outlast the
 * build go into the GameManager, the components added to its object, and a few static instances.
 * RegisterLevelPlay() does the separate per-engine registration of the gesture statics.
 */
#include "game/scenes/level_play.h"

#include <string>
#include <vector>

#include "engine/anim/mesh_renderer.h"
#include "engine/anim/particle_system.h"
#include "engine/camera/camera.h"
#include "engine/input/swipe_gesture.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/cylinder_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui_builder.h"
#include "game/bowling/bowling_lane_builder.h"
#include "game/content/level_layout.h"
#include "game/content/level_library.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/ui_manager.h"
#include "game/launcher/ball_launcher.h"
#include "game/launcher/game_play_ui_controller.h"
#include "game/launcher/gameplay_manager.h"
#include "game/launcher/move_ball.h"
#include "game/launcher/random_throughable_item_ui_manager.h"
#include "game/launcher/random_throughable_object_manager.h"
#include "game/play/table_ball_rack.h"
#include "game/launcher/through_objects.h"
#include "game/play/ball_skins.h"
#include "game/play/camera_shake.h"
#include "game/play/contacts/ball.h"
#include "game/play/contacts/bottom_cube_object.h"
#include "game/play/filling_level_complete_bar.h"
#include "game/play/game_manager.h"
#include "game/play/hit_feedback.h"
#include "game/play/level_builder.h"
#include "game/play/obstacles/destroy.h"
#include "game/play/obstacles/object_auto_destroy.h"
#include "game/play/scenery/scenery_builder.h"
#include "game/play/score_object.h"
#include "game/play/swipe/flick_shoot.h"
#include "game/play/swipe/gesture_object.h"
#include "game/play/swipe/launch_object.h"
#include "game/scenes/screens.h"
#include "game/core/stored_values.h"

namespace game::play {
namespace {

namespace layout = game::content::layout;
using engine::GameObject;
using glm::vec3;
using glm::vec4;

vec3 toVec(layout::Point p) { return {p.x, p.y, p.z}; }
const vec3 kOrigin = toVec(layout::kLevelOrigin);
const vec3 kReady = toVec(layout::kBallReadyPosition);
// Sphere meshes and colliders are one unit across (collider radius 0.5), so scaling an object by
// this diameter gives it a radius of exactly layout::kBallRadius.
constexpr float kBallDiameter = 2.0f * layout::kBallRadius;

// The "Shoot" zone around the ready ball, in ball diameters: a ray at any table ball beside it,
// seen from the camera, passes clear of it.
constexpr vec3 kShootZone{1.45f, 2.0f, 2.0f};
// Used as it stands for both limits, -0.3 to 0.3, while the table balls' slide below is added to
// each ball's own x.
constexpr float kReadyBallSlide = 0.3f;
// Where a slow flick starts its ball: a little up and ahead of the ready ball.
constexpr vec3 kSlowThrowStart{0.0f, 1.12f, 0.25f};
// The four table balls in a row beside the ready ball, clear of its zone and of each other and
// inside the picture.
constexpr vec3 kTableBalls[] = {{-0.46f, 1.05f, 0.35f}, {-0.25f, 1.05f, 0.35f}, {0.25f, 1.05f, 0.35f}, {0.46f, 1.05f, 0.35f}};
// Measured from each ball's own place: the leftmost ball at x -0.46 may go from -1.01 to 0.09, the
// rightmost from -0.09 to 1.01.
constexpr float kTableBallSlide = 0.55f;
constexpr float kTableBallSlideSpeed = 1.0f;  // the ball follows the finger
constexpr float kNetHeight = 9.0f;
// Level-local: the sceneries' back walls start at z 3.4, their side walls at x 3.8.
constexpr float kNetBack = 3.38f;
// Like kNetBack, 0.02 short of the wall it stands before, so a can meets the net first.
constexpr float kNetSide = 3.78f;

// Every ball of the level wears the shop's one ball material, so a ball chosen during the level
// shows on all of them at once.
engine::SharedMaterial skinMaterial(int skin) {
    // This is the shared material itself, not a copy: applying a skin here repaints every ball
    // that already wears it. Balls built side by side therefore can't have different skins through
    // this function.
    engine::SharedMaterial material = BallSkins::SharedMaterial();
    BallSkins::ApplyTo(*material, skin);
    return material;
}

// With a parent, the position is local to it; without one, it is a world position. The size is a
// local scale, so it multiplies with the parent's. No collider is added here: callers add one in
// unit size, and the scale fits it to the mesh.
GameObject* shape(engine::World& world, const std::string& name, engine::MeshShape mesh, vec3 at, vec3 size,
                  engine::SharedMaterial material, GameObject* parent = nullptr) {
    GameObject* object = world.CreateObject(name, parent);
    if (parent) object->transform().setLocalPosition(at);
    else object->transform().setPosition(at);
    object->transform().setLocalScale(size);
    object->AddComponent<engine::MeshRenderer>(mesh, std::move(material));
    return object;
}

// Sets up a one-shot emitter: with rateOverTime at 0, the particles come from burstCount alone.
// The reference is returned so that callers can override single values afterwards, such as
// lifetime or gravity. playOnAwake isn't touched here, so an effect that must start by itself has
// to set it.
engine::ParticleSystem& burst(GameObject& object, vec4 from, vec4 to, int count, float speed, float size) {
    auto* p = object.AddComponent<engine::ParticleSystem>();
    p->burstCount = count;
    p->rateOverTime = 0.0f;
    p->duration = 0.5f;
    p->startLifetime = 0.6f;
    p->lifetimeJitter = 0.3f;
    p->startSpeed = speed;
    p->speedJitter = 0.5f;
    p->startSize = size;
    p->sizeJitter = 0.4f;
    p->gravityModifier = 0.4f;
    p->startColor = from;
    p->endColor = to;
    p->radius = 0.05f;
    return *p;
}

// Serves for a single build() call. The references it takes must stay valid for that call, and the
// raw object pointers in its fields are only a way for one step to reach what an earlier one made.
class Setup {
public:
    Setup(engine::Engine& engine, const SceneSettings& settings, GameManager& gm)
        : engine_(engine), settings_(settings), world_(engine.world()), gm_(gm) {}

    void build() {
        templates_ = world_.CreateObject("Templates");
        templates_->SetActive(false);  // what is copied from here never plays itself

        GameObject* camera = ensureCamera();
        solidifyStage();
        ensureGesture();
        // From here on the order is binding. thrownBall() stores the effects made here, the ready
        // ball and the table balls need shootObject_, the items need target_ from the table balls,
        // and wireScreens() needs the pictures gathered with the items. Moving a step ahead of its
        // source would hand over null pointers or empty lists.
        buildEffects();
        buildThrownBalls();
        buildReadyBall();
        buildTableBalls();
        buildItems();
        buildFallLine();
        buildNet();
        buildSceneries();
        buildParticles();
        wireScreens();

        // A LevelBuilder already on the controller's object is kept, and its three references are
        // overwritten with this level's objects.
        auto* builder = gm_.GetComponent<LevelBuilder>();
        if (!builder) builder = gm_.gameObject()->AddComponent<LevelBuilder>();
        builder->bombEffect = bombEffect_;
        builder->scorePopup = scorePopup_;
        builder->shakenCamera = camera;

        // Added without looking for an existing one, so build() is meant to run once per
        // controller object. The panels are looked up by name at this moment, so they have to be
        // registered with UI_Manager before the level is built.
        auto* screens = gm_.gameObject()->AddComponent<GamePlayUIController>();
        screens->levelComplete = UI_Manager::Find(panels::kLevelComplete);
        screens->levelFailed = UI_Manager::Find(panels::kLevelFail);
        screens->pausedPanel = UI_Manager::Find(panels::kPausePanel);
    }

private:
    // Reuses a camera of this name if the scene has one. Such a camera keeps its position and
    // direction; only a newly made one is placed from the layout.
    GameObject* ensureCamera() {
        GameObject* camera = world_.Find("Main Camera");
        if (!camera) {
            camera = world_.CreateObject("Main Camera");
            camera->setTag(engine::Camera::kMainCameraTag);
            camera->transform().setPosition(toVec(layout::kCameraPosition));
            camera->transform().LookAt(toVec(layout::kCameraLookAt));
        }
        auto* lens = camera->GetComponent<engine::Camera>();
        if (!lens) lens = camera->AddComponent<engine::Camera>();
        // Set on a found camera as well, so the lens is the same whichever way the camera came
        // about.
        lens->fieldOfView = layout::kCameraVerticalFovDegrees;
        lens->nearClipPlane = 0.1f;
        lens->farClipPlane = 200.0f;
        if (!camera->GetComponent<CameraShake>()) camera->AddComponent<CameraShake>()->shakeAmount = 0.05f;
        return camera;
    }

    // The stage's table and floor stop balls and cans.
    void solidifyStage() {
        // A hair below its top: a ball thrown from the ready spot starts clear of it.
        if (GameObject* table = world_.FindByPath("Stage/PlayerTable"))
            if (!table->GetComponent<engine::Collider>())
                table->AddComponent<engine::BoxCollider>(vec3(1.0f), vec3(0.0f, -0.03f, 0.0f));
        // A ground object already set in the GameManager is used; otherwise one is made and stored
        // there for others to find.
        GameObject* ground = gm_.groundCollider.get();
        if (!ground) {
            ground = world_.CreateObject("GroundCollider");
            gm_.groundCollider = ground;
        }
        // Ground that already has a collider is left where it stands. Otherwise the box is 1 high
        // and centred 0.5 below the object, so its top face lies exactly at layout::kFloorY.
        if (!ground->GetComponent<engine::Collider>()) {
            ground->transform().setPosition({0.0f, layout::kFloorY, kOrigin.z});
            ground->AddComponent<engine::BoxCollider>(vec3(40.0f, 1.0f, 40.0f), vec3(0.0f, -0.5f, 0.0f));
        }
    }

    // One gesture host per run; the first level scene makes it.
    void ensureGesture() {
        // The host is looked for by name, so renaming it elsewhere would give each level another
        // SwipeGesture and GestureObject.
        if (world_.Find(engine::SwipeGesture::kHostName)) return;
        GameObject* host = world_.CreateObject(engine::SwipeGesture::kHostName);
        host->AddComponent<engine::SwipeGesture>();
        host->AddComponent<GestureObject>();
    }

    // Fills the effect templates. The time given to Destroy is longer than the particles'
    // startLifetime (1.0 s against 0.6 s for a hit, 1.5 s against 0.9 s for the bomb), which
    // leaves a burst time to fade. Keep that margin when changing a lifetime.
    void buildEffects() {
        hitEffect_ = world_.CreateObject("HitEffect", templates_);
        burst(*hitEffect_, {1.0f, 0.95f, 0.6f, 1.0f}, {1.0f, 0.5f, 0.1f, 0.0f}, 24, 2.5f, 0.05f).playOnAwake = true;
        hitEffect_->AddComponent<Destroy>()->timeToDestroy = 1.0f;

        // Where a ball meets a can: a grey puff and a few sparks.
        impactEffect_ = world_.CreateObject("ImpactEffect", templates_);
        // burst() has set the common values; the lines after it replace some. The slightly
        // negative gravity lets the dust drift upward, while the sparks below fall with full
        // gravity.
        auto& dust = burst(*impactEffect_, {0.85f, 0.82f, 0.76f, 0.75f}, {0.6f, 0.58f, 0.55f, 0.0f}, 14, 1.2f, 0.09f);
        dust.playOnAwake = true;
        dust.startLifetime = 0.45f;
        dust.gravityModifier = -0.05f;
        // A child of the puff, so one copy brings both emitters, and the parent's Destroy covers
        // them together.
        GameObject* sparks = world_.CreateObject("Sparks", impactEffect_);
        auto& spark = burst(*sparks, {1.0f, 0.95f, 0.7f, 1.0f}, {1.0f, 0.55f, 0.15f, 0.0f}, 10, 3.2f, 0.035f);
        spark.playOnAwake = true;
        spark.startLifetime = 0.3f;
        spark.gravityModifier = 1.0f;
        spark.look = engine::ParticleSystem::Look::Disc;
        impactEffect_->AddComponent<Destroy>()->timeToDestroy = 1.0f;

        bombEffect_ = world_.CreateObject("BombEffect", templates_);
        auto& bomb = burst(*bombEffect_, {1.0f, 0.75f, 0.2f, 1.0f}, {0.35f, 0.1f, 0.05f, 0.0f}, 90, 5.0f, 0.12f);
        bomb.playOnAwake = true;
        bomb.startLifetime = 0.9f;
        bombEffect_->AddComponent<Destroy>()->timeToDestroy = 1.5f;

        engine::TextureDesc plus;
        // A badge with the number once: a can label wrapped on a flat square would show it twice.
        plus.kind = engine::TextureKind::Sign;
        plus.repeat = 1;
        plus.primary = {0.15f, 0.75f, 0.3f, 1.0f};
        plus.secondary = {0.1f, 0.55f, 0.2f, 1.0f};
        plus.accent = {1.0f, 1.0f, 1.0f, 1.0f};
        plus.label = "+1";
        scorePopup_ = shape(world_, "ScorePopup", engine::MeshShape::Quad, vec3(0.0f), vec3(0.35f),
                            engine::MakeMaterial("ScorePopup", vec4(1.0f), plus), templates_);
        scorePopup_->GetComponent<engine::MeshRenderer>()->castShadows = false;
        // The push is a force, so the mass decides how fast the popup rises: 850 / 8 is about 106
        // m/s², which over a step of 0.02 s would give about 2.1 m/s. Without gravity, only the
        // drag slows it afterwards.
        auto* pop = scorePopup_->AddComponent<engine::Rigidbody>();
        pop->setMass(8.0f);  // 850 N for one step: about 2 m/s upward
        pop->setUseGravity(false);
        pop->setDrag(0.5f);
        // A trigger, so the popup doesn't knock balls or cans aside as it rises.
        scorePopup_->AddComponent<engine::SphereCollider>(0.5f)->setIsTrigger(true);
        scorePopup_->AddComponent<ScoreObject>();
    }

    // Makes the template of the ball that really flies; the ready ball and the table balls are
    // separate objects that only refer to it. buildEffects() must have run, since both effect
    // pointers are stored here.
    GameObject* thrownBall(const std::string& name, int skin) {
        GameObject* ball = shape(world_, name, engine::MeshShape::Sphere, vec3(0.0f), vec3(kBallDiameter),
                                 skinMaterial(skin), templates_);
        ball->setTag(std::string(game::content::tags::kBall));
        ball->AddComponent<engine::SphereCollider>(0.5f);
        auto* body = ball->AddComponent<engine::Rigidbody>();
        body->setMass(kThrownBallMass);
        body->setDrag(kThrownBallDrag);
        ball->AddComponent<Ball>()->hitEffect = hitEffect_;
        ball->AddComponent<HitFeedback>()->impactEffect = impactEffect_;
        // Empty, but it takes child index 0, which makes the trail child 1. Adding a child before
        // either of them would shift that index.
        world_.CreateObject("Core", ball);
        // Child 1: the streak a fast throw leaves behind.
        GameObject* trail = world_.CreateObject("Trail", ball);
        auto* streak = trail->AddComponent<engine::ParticleSystem>();
        streak->looping = true;
        streak->playOnAwake = true;
        streak->rateOverTime = 60.0f;
        streak->startLifetime = 0.25f;
        streak->startSpeed = 0.0f;
        streak->startSize = 0.12f;
        streak->startColor = {1.0f, 1.0f, 1.0f, 0.7f};
        streak->endColor = {1.0f, 0.8f, 0.3f, 0.0f};
        streak->radius = 0.02f;
        // Starts switched off, so an ordinary throw leaves no streak. The emitter loops and plays
        // on awake, so switching the object on is enough to start it.
        trail->SetActive(false);
        return ball;
    }

    // Only the skin in use is built; every skin's place points at it, and a skin chosen during
    // the level shows from the next one on.
    int skinInUse() const {
        // Read from the stored preferences at each call. The steps call it separately and rely on
        // getting the same answer throughout one build.
        return game::StoredBallIndex(engine_.prefs());
    }

    void buildThrownBalls() {
        GameObject* ball = thrownBall("ThrownBall" + std::to_string(skinInUse()), skinInUse());
        shootObject_.assign(BallSkins::kCount, engine::Ref<GameObject>(ball));
    }

    // Sets up the ball shown at the ready spot and gives FlickShoot its lists. launch, source and
    // shootObject each have BallSkins::kCount entries, so one skin index fits all three.
    void buildReadyBall() {
        GameObject* holder = world_.CreateObject("ReadyBall");
        holder->transform().setPosition(kReady);
        auto* launchHolder = holder->AddComponent<launchObject>();
        // Has no parent, so kSlowThrowStart is a world position and the start point stays put when
        // the ready ball slides.
        GameObject* source = world_.CreateObject("SlowThrowStart");
        source->transform().setPosition(kSlowThrowStart);
        auto* flick = gm_.gameObject()->GetComponent<FlickShoot>();
        if (!flick) flick = gm_.gameObject()->AddComponent<FlickShoot>();
        {
            GameObject* skin = shape(world_, "Launch" + std::to_string(skinInUse()), engine::MeshShape::Sphere,
                                     vec3(0.0f), vec3(kBallDiameter), skinMaterial(skinInUse()), holder);
            // Kinematic, so neither gravity nor a hit moves the ball; it changes place only when
            // its transform is set.
            auto* body = skin->AddComponent<engine::Rigidbody>();
            body->setIsKinematic(true);
            body->setUseGravity(false);
            auto* slide = skin->AddComponent<MoveBall>();
            slide->clampXMin = -kReadyBallSlide;
            slide->clamXMax = kReadyBallSlide;
            slide->speed = kTableBallSlideSpeed;
            // A child of the ball, so it slides along with it and its scale counts in ball
            // diameters: 1.45 wide means 1.45 times kBallDiameter. It holds the only collider
            // here, and as a trigger it doesn't block a throw.
            GameObject* zone = world_.CreateObject(FlickShoot::kShootZoneName, skin);
            zone->transform().setLocalScale(kShootZone);
            zone->AddComponent<engine::BoxCollider>(vec3(1.0f))->setIsTrigger(true);
            skin->SetActive(false);  // the controller shows it
            launchHolder->launch.assign(BallSkins::kCount, engine::Ref<GameObject>(skin));
            flick->launch.assign(BallSkins::kCount, engine::Ref<GameObject>(skin));
            flick->source.assign(BallSkins::kCount, engine::Ref<GameObject>(source));
        }
        // Copies the list, so buildThrownBalls() has to fill it first.
        flick->shootObject = shootObject_;
    }

    // Indexes without a bounds check: the list must be filled, and the stored skin must lie
    // between 0 and BallSkins::kCount - 1.
    GameObject* currentThrownBall() const { return shootObject_[static_cast<std::size_t>(skinInUse())].get(); }

    // Builds the four balls the player can pick, and the marker that they and the items share as
    // their target.
    void buildTableBalls() {
        target_ = world_.CreateObject("TargetMarker");
        target_->transform().setPosition({0.0f, 1.2f, 5.0f});
        GameObject* all = world_.CreateObject("AllBalls");
        gm_.allBallParent = all;
        const int skin = skinInUse();
        // Pointers to the GameManager's four slots, in the order of kTableBalls, so ball1 is the
        // leftmost and ball4 the rightmost. The rack's list after the loop reads these slots and
        // must come after it.
        engine::Ref<GameObject>* slots[] = {&gm_.ball1, &gm_.ball2, &gm_.ball3, &gm_.ball4};
        for (int i = 0; i < 4; ++i) {
            GameObject* ball = shape(world_, "TableBall" + std::to_string(i + 1), engine::MeshShape::Sphere,
                                     kTableBalls[i], vec3(kBallDiameter), skinMaterial(skin), all);
            ball->setTag(std::string(game::content::tags::kBall));
            // The finger finds it, the throws fly past it.
            ball->AddComponent<engine::SphereCollider>(0.5f)->setIsTrigger(true);
            // Held in place until the player picks it.
            auto* body = ball->AddComponent<engine::Rigidbody>();
            body->setMass(100.0f);
            body->setConstraints(engine::RigidbodyConstraints::FreezeAll);
            auto* launcher = ball->AddComponent<BallLauncher>();
            launcher->ball = ball;
            // The launcher gets the hidden template, not the table ball, as the thing to throw.
            // The template carries the flying mass, the drag and the hit components, which the
            // table ball lacks.
            launcher->ballPrefab = currentThrownBall();
            launcher->target = target_;
            launcher->ballStartPos = kTableBalls[i];
            launcher->force = kQuickThrowForce;
            launcher->clampXMin = kTableBalls[i].x - kTableBallSlide;
            launcher->clamXMax = kTableBalls[i].x + kTableBallSlide;
            launcher->speed = kTableBallSlideSpeed;
            *slots[i] = ball;
        }
        // The balls beside the ready ball are laid out first and put away last.
        all->AddComponent<TableBallRack>()->balls = {gm_.ball2, gm_.ball3, gm_.ball1, gm_.ball4};
    }

    // Makes the flying version of an item. It differs from the one on the table in its tag and its
    // mass, and in having a timer that gives it the same life as a thrown ball. Boxes take the
    // last branch, so a new mesh shape would get a box collider unless it is given its own.
    GameObject* itemTemplate(const std::string& name, engine::MeshShape mesh, vec3 size, vec4 colour) {
        GameObject* item = shape(world_, name, mesh, vec3(0.0f), size, engine::MakeMaterial(name, colour), templates_);
        item->setTag(std::string(game::content::tags::kThroughItem));
        if (mesh == engine::MeshShape::Sphere) item->AddComponent<engine::SphereCollider>(0.5f);
        else if (mesh == engine::MeshShape::Cylinder) item->AddComponent<engine::CylinderCollider>(0.5f, 1.0f);
        else item->AddComponent<engine::BoxCollider>(vec3(1.0f));
        item->AddComponent<engine::Rigidbody>()->setMass(kThrownItemMass);
        item->AddComponent<objectAutoDestroy>()->timer = Ball::kLifeSeconds;
        return item;
    }

    void buildItems() {
        struct Kind {
            const char* name;
            engine::MeshShape mesh;
            vec3 size;
            vec4 colour;
        };
        // A row is all a new item needs: its name also names the template ("BrickThrown"), the
        // material and the picture, and its mesh chooses the collider.
        const Kind kinds[] = {
            {"Brick", engine::MeshShape::Box, {0.24f, 0.12f, 0.12f}, {0.75f, 0.30f, 0.20f, 1.0f}},
            {"Pin", engine::MeshShape::Cylinder, {0.12f, 0.3f, 0.12f}, {0.95f, 0.95f, 0.95f, 1.0f}},
            {"Duck", engine::MeshShape::Sphere, {0.22f, 0.22f, 0.22f}, {1.0f, 0.85f, 0.1f, 1.0f}},
        };
        GameObject* all = world_.CreateObject("AllItems");
        gm_.allThroughableItemParent = all;
        // Added without a check, so this too expects a controller object that hasn't been built on
        // before.
        auto* manager = gm_.gameObject()->AddComponent<RandomThroughableObjectManager>();
        for (const Kind& kind : kinds) {
            GameObject* prefab = itemTemplate(std::string(kind.name) + "Thrown", kind.mesh, kind.size, kind.colour);
            // It takes the table balls' place while they are put away.
            const vec3 spot = (kTableBalls[2] + kTableBalls[3]) * 0.5f + vec3(0.0f, kind.size.y / 2 - layout::kBallRadius, 0.0f);
            // The spot lies midway between the two right-hand balls, at x 0.355. Its height makes
            // the item's underside level with theirs: the pin, 0.3 high, has its centre at 1.05 +
            // 0.15 - kBallRadius, so its bottom is at 1.05 - kBallRadius, just like a ball's.
            GameObject* item = shape(world_, kind.name, kind.mesh, spot, kind.size,
                                     engine::MakeMaterial(kind.name, kind.colour), all);
            item->setTag(std::string(game::content::tags::kBall));  // picked like a table ball
            if (kind.mesh == engine::MeshShape::Sphere) item->AddComponent<engine::SphereCollider>(0.5f);
            else if (kind.mesh == engine::MeshShape::Cylinder) item->AddComponent<engine::CylinderCollider>(0.5f, 1.0f);
            else item->AddComponent<engine::BoxCollider>(vec3(1.0f));
            item->AddComponent<engine::Rigidbody>()->setMass(250.0f);
            auto* thrower = item->AddComponent<ThroughObjects>();
            thrower->ball = item;
            thrower->ballPrefab = prefab;
            thrower->target = target_;
            // The force grows with the mass, so an item gets the same acceleration as a ball: at
            // twice the ball's mass it would get twice the force.
            thrower->force = kQuickThrowForce * kThrownItemMass / kThrownBallMass;
            thrower->clampXMin = spot.x - kTableBallSlide;
            thrower->clamXMax = spot.x + kTableBallSlide;
            thrower->speed = kTableBallSlideSpeed;
            // The item and its parent AllItems are both switched off, so both must be switched on
            // before it shows.
            item->SetActive(false);
            // The object and its picture are added in the same pass, so an index means the same
            // kind in both lists. Skipping one of the two would pair items with the wrong
            // pictures.
            manager->throughableObjects.emplace_back(item);
            itemPictures_.push_back(engine::Sprite{kind.name, [&] {
                                                       engine::TextureDesc t;
                                                       t.kind = engine::TextureKind::Gradient;
                                                       t.primary = kind.colour;
                                                       t.secondary = kind.colour * 0.7f;
                                                       return t;
                                                   }(),
                                                   24.0f});
        }
        all->SetActive(false);
    }

    // Cans knocked hard fly high: an unseen net just in front of the scenery's walls keeps every
    // can inside the fall line, where it counts, and off the tops of the walls.
    void buildNet() {
        // The net has colliders but no renderers. Its walls are placed relative to the level
        // origin and close the back and both sides; the front stays open for the throws, and there
        // is no top.
        GameObject* net = world_.CreateObject("Net");
        net->transform().setPosition(kOrigin);
        // Each wall is moved outward by half its thickness, so its inner face lies exactly on the
        // limit: the back wall's centre is at z 3.63 and its face at 3.38. The back wall is 2 *
        // 3.78 + 2 * 0.5 = 8.56 wide, which reaches the outer faces of the side walls and leaves
        // no gap in the corners.
        constexpr float kThickness = 0.5f;
        const float near = layout::kBottomTriggerNearZ;
        const float depth = kNetBack - near;
        const struct {
            vec3 centre, size;
        } walls[] = {
            {{0.0f, kNetHeight / 2, kNetBack + kThickness / 2}, {2 * kNetSide + 2 * kThickness, kNetHeight, kThickness}},
            {{-kNetSide - kThickness / 2, kNetHeight / 2, near + depth / 2}, {kThickness, kNetHeight, depth}},
            {{kNetSide + kThickness / 2, kNetHeight / 2, near + depth / 2}, {kThickness, kNetHeight, depth}},
        };
        for (const auto& w : walls) {
            GameObject* wall = world_.CreateObject("NetWall", net);
            wall->transform().setLocalPosition(w.centre);
            wall->AddComponent<engine::BoxCollider>(w.size);
        }
    }

    // Turns the layout's edges into a centre and a size: edges at -2 and -1, for instance, would
    // give a height of 1 and a centre at -1.5. The box is a trigger, so things fall through it
    // while BottomCubeObject is told of the contact.
    void buildFallLine() {
        GameObject* bottom = world_.CreateObject("BottomCube");
        const float height = layout::kBottomTriggerTop - layout::kBottomTriggerBottom;
        const float depth = layout::kBottomTriggerFarZ - layout::kBottomTriggerNearZ;
        bottom->transform().setPosition(kOrigin + vec3(0.0f, layout::kBottomTriggerBottom + height / 2,
                                                      layout::kBottomTriggerNearZ + depth / 2));
        bottom->AddComponent<engine::BoxCollider>(vec3(2 * layout::kBottomTriggerHalfWidth, height, depth))
            ->setIsTrigger(true);
        bottom->AddComponent<BottomCubeObject>();
    }

    // Builds the sceneries up front and stores each in its GameManager slot; choosing which one a
    // level shows is not done here.
    void buildSceneries() {
        const auto& catalogue = SceneryCatalogue::Default();
        const struct {
            const char* look;
            const char* objectName;
            engine::Ref<GameObject>* slot;
        } sceneries[] = {
            {"factory", "FactoryEnvironment", &gm_.factoryEnvironment},
            {"shipyard", "ShipyardEnvironment", &gm_.shipyardEnvironment},
            {"train", "TrainEnvironment", &gm_.trainEnvironment},
            {"beach", "BeachEnvironment", &gm_.beachEnvironment},
        };
        // A look that the catalogue doesn't have is skipped, and its slot keeps the value it had.
        for (const auto& s : sceneries)
            if (const SceneryLook* look = catalogue.find(s.look)) *s.slot = BuildScenery(world_, *look, s.objectName);
        gm_.rainParticles = BuildRain(world_);
        gm_.leafParticles = BuildLeaves(world_);
    }

    // Unlike the effect templates, these two stand in the scene itself and have no Destroy, so the
    // same object can be switched on again.
    void buildParticles() {
        GameObject* parachute = world_.CreateObject("ParachuteParticles");
        burst(*parachute, {1.0f, 1.0f, 1.0f, 1.0f}, {0.9f, 0.4f, 0.2f, 0.0f}, 40, 2.0f, 0.07f);
        parachute->SetActive(false);
        gm_.parachuteParticles = parachute;
        GameObject* target = world_.CreateObject("TargetParticles");
        burst(*target, {1.0f, 0.2f, 0.2f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f}, 40, 2.5f, 0.07f);
        target->SetActive(false);
        gm_.targetParticles = target;
    }

    // --- what the level needs from the screens; the screens themselves are data ---------------

    void wireScreens() {
        // The GameplayManager has to exist before the level is built, as the bonus level is stored
        // in it directly.
        GameplayManager* hud = GameplayManager::Instance();
        GameObject* bonus = world_.CreateObject("BonusLevel");
        game::bowling::BuildBowlingLane(world_, *bonus);
        bonus->SetActive(false);  // the bowling bonus level plays here
        hud->bonusLevelGameObject = bonus;
        // The progress bar lives on the persistent head-up bar; this level is the one it shows.
        if (GameObject* panel = UI_Manager::Find(panels::kHudBar))
            if (GameObject* holder = panel->FindChild("LevelProgress"))
                FillingLevelCompleteBar::Instance = holder->GetComponent<FillingLevelCompleteBar>();
        // The item offer belongs to this scene: a card over the level.
        GameObject& canvas = scene_screens::BuildCanvas(engine_, settings_, scene_screens::kLevelCanvas);
        // The card is optional: a canvas without it leaves the static instance unchanged. When
        // present, it gets the pictures from buildItems() and becomes the current instance,
        // replacing that of an earlier level.
        if (GameObject* offer = canvas.FindChild("ItemOffer")) {
            auto* manager = offer->GetComponent<RandomThroughableItemUIManager>();
            manager->throughableObjectsSprites = itemPictures_;
            RandomThroughableItemUIManager::instance = manager;
        }
    }

    engine::Engine& engine_;
    const SceneSettings& settings_;
    engine::World& world_;
    GameManager& gm_;
    // This and the pointers below are null until their build step has run.
    GameObject* templates_ = nullptr;
    GameObject* hitEffect_ = nullptr;
    GameObject* impactEffect_ = nullptr;
    GameObject* bombEffect_ = nullptr;
    GameObject* scorePopup_ = nullptr;
    GameObject* target_ = nullptr;
    // One entry per skin, indexed by skin number; for now they all point at the one ball that was
    // built.
    std::vector<engine::Ref<GameObject>> shootObject_;
    std::vector<engine::Sprite> itemPictures_;
};

}  // namespace

// The Setup is a temporary that is gone when this returns; what was built lives on in the world
// and in the components.
void BuildLevelPlay(engine::Engine& engine, const SceneSettings& settings, GameManager& controller) {
    Setup(engine, settings, controller).build();
}

// RegisterGame() calls this once per engine, before it registers the scenes, so the statics are
// known before a level can be built.
void RegisterLevelPlay(engine::Engine&) {
    // The content is loaded by the start-up checks, or (their verdict remembered) when first used.
    GestureObject::RegisterStatics();
}

}  // namespace game::play
