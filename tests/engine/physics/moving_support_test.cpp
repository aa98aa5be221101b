// Statics and kinematic bodies that game code moves through their transform in Update: the
// simulation must see the same motion at any frame rate, and a placement must still land at once.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics.h"
#include "physics_scene.h"

namespace physics_test {
namespace {

// Slides its object sideways by a sine of time. SineSlider sets it every frame, as a level's
// slider does; StepSlider at every physics step, from the step's time.
class SlidingBase : public Component {
public:
    float width = 1.0f;
    float speed = 1.76f;
    float originX = 0.0f;

    void Start() override { originX = transform().position().x; }
    float velocityNow() const {
        return width * 0.5f * speed * std::cos(static_cast<float>(engine().clock().fixedTime()) * speed);
    }

protected:
    void placeAt(double time) {
        glm::vec3 p = transform().position();
        p.x = originX + width * 0.5f * std::sin(static_cast<float>(time) * speed);
        transform().setPosition(p);
    }
};

class SineSlider : public SlidingBase {
    TT_COMPONENT(SineSlider)
public:
    void Update() override { placeAt(engine().clock().time()); }
};

class StepSlider : public SlidingBase {
    TT_COMPONENT(StepSlider)
public:
    StepSlider() { speed = 1.72f; }
    void FixedUpdate() override { placeAt(engine().clock().fixedTime()); }
};

// Moves its object along x at a constant speed, set every frame.
class SteadyMover : public Component {
    TT_COMPONENT(SteadyMover)
public:
    float speed = 0.6f;
    float originX = 0.0f;

    void Start() override { originX = transform().position().x; }
    void Update() override {
        glm::vec3 p = transform().position();
        p.x = originX + speed * static_cast<float>(engine().clock().time());
        transform().setPosition(p);
    }
};

// As SteadyMover, placed at each physics step's time as well, as the game's movers do.
class SteppedMover : public SteadyMover {
    TT_COMPONENT(SteppedMover)
public:
    void FixedUpdate() override {
        glm::vec3 p = transform().position();
        p.x = originX + speed * static_cast<float>(engine().clock().fixedTime());
        transform().setPosition(p);
    }
};

// Turns its object about y at a constant rate, set every frame.
class SteadyTurner : public Component {
    TT_COMPONENT(SteadyTurner)
public:
    float radiansPerSecond = 2.0f;

    void Update() override {
        const float angle = radiansPerSecond * static_cast<float>(engine().clock().time());
        transform().setRotation(glm::angleAxis(angle, glm::vec3(0, 1, 0)));
    }
};

// Before every step, the spin Bullet gave the body in the step before.
class SpinProbe : public Component {
    TT_COMPONENT(SpinProbe)
public:
    std::vector<float> spins;

    void FixedUpdate() override { spins.push_back(GetComponent<Rigidbody>()->angularVelocity().y); }
};

// Before every step, where the simulation has the near face of the object on the x axis.
class FaceProbe : public Component {
    TT_COMPONENT(FaceProbe)
public:
    std::vector<float> faces;

    void FixedUpdate() override {
        RaycastHit hit;
        faces.push_back(Physics::Raycast(Ray{{-10, 0.5f, 0}, {1, 0, 0}}, hit, 100.0f) ? hit.point.x : -100.0f);
    }
};

class MovingSupport : public PhysicsScene {
protected:
    void frames(double fps, double seconds) {
        const int n = static_cast<int>(seconds * fps + 0.5);
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / fps);
    }

    GameObject* kinematicBox(const std::string& name, const glm::vec3& center, const glm::vec3& size) {
        GameObject* o = staticBox(name, center, size);
        Rigidbody* rb = o->AddComponent<Rigidbody>();
        rb->setIsKinematic(true);
        rb->setUseGravity(false);
        return o;
    }

    GameObject* support(bool kinematic, const glm::vec3& center, const glm::vec3& size) {
        return kinematic ? kinematicBox("support", center, size) : staticBox("support", center, size);
    }

    FaceProbe& probe() { return *world().CreateObject("probe")->AddComponent<FaceProbe>(); }
};

struct RateCase {
    double fps;
};
void PrintTo(const RateCase& c, std::ostream* os) { *os << c.fps << " fps"; }

class CarriedAtAnyRate : public MovingSupport, public ::testing::WithParamInterface<RateCase> {};

// A narrow sliding stand with a small pyramid on it: friction with a steadily moving body
// carries the cans; a stand that jumped in one step and stood still in the next shook them off.
TEST_P(CarriedAtAnyRate, ASlidingStandKeepsItsCans) {
    GameObject* stand = kinematicBox("stand", {0, 1.95f, 0}, {0.9f, 0.1f, 0.5f});
    stand->AddComponent<SineSlider>();
    std::vector<GameObject*> cans{can("left", {-0.125f, 2.0f + kCanHeight / 2, 0}),
                                  can("right", {0.125f, 2.0f + kCanHeight / 2, 0}),
                                  can("top", {0.0f, 2.0f + kCanHeight * 1.5f + 0.005f, 0})};
    frames(GetParam().fps, 3.5);
    const float standX = stand->transform().position().x;
    for (GameObject* c : cans) {
        const glm::vec3 p = c->transform().position();
        EXPECT_GT(p.y, 2.0f) << c->name() << " still on the stand";
        EXPECT_LT(std::fabs(p.x - standX), 0.4f) << c->name() << " rides on it";
        EXPECT_GT(c->transform().up().y, 0.9f) << c->name() << " upright";
    }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, CarriedAtAnyRate, ::testing::Values(RateCase{60}, RateCase{15}, RateCase{5}),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param.fps)) + "fps"; });

struct SteadyCase {
    bool kinematic;
    double fps;
};
void PrintTo(const SteadyCase& c, std::ostream* os) { *os << (c.kinematic ? "kinematic, " : "static, ") << c.fps << " fps"; }

class SteadyAtAnyRate : public MovingSupport, public ::testing::WithParamInterface<SteadyCase> {};

// Each step moves the object by its speed times the step: at a low frame rate no step takes
// the whole frame's move and none stands still.
TEST_P(SteadyAtAnyRate, EveryStepMovesTheSameShare) {
    const SteadyCase c = GetParam();
    GameObject* wall = support(c.kinematic, {0, 0.5f, 0}, {0.2f, 1.0f, 1.0f});
    wall->AddComponent<SteadyMover>()->speed = 0.6f;
    FaceProbe& faces = probe();
    frames(c.fps, 0.5);
    faces.faces.clear();
    frames(c.fps, 1.0);
    ASSERT_GT(faces.faces.size(), 40u);
    const float perStep = 0.6f * kStep;
    for (std::size_t i = 1; i < faces.faces.size(); ++i)
        ASSERT_NEAR(faces.faces[i] - faces.faces[i - 1], perStep, perStep * 0.35f) << "step " << i;
}

INSTANTIATE_TEST_SUITE_P(Supports, SteadyAtAnyRate,
                         ::testing::Values(SteadyCase{false, 15}, SteadyCase{false, 5}, SteadyCase{true, 15},
                                           SteadyCase{true, 5}),
                         [](const auto& info) {
                             return std::string(info.param.kinematic ? "Kinematic" : "Static") +
                                    std::to_string(static_cast<int>(info.param.fps)) + "fps";
                         });

// A turntable turned in Update spins at its rate in every step, not three turns' worth in one.
TEST_F(MovingSupport, AKinematicTurntableSpinsSteadilyAtALowFrameRate) {
    GameObject* table = kinematicBox("table", {0, 0.5f, 0}, {1.0f, 0.1f, 1.0f});
    table->AddComponent<SteadyTurner>()->radiansPerSecond = 2.0f;
    auto* spins = table->AddComponent<SpinProbe>();
    frames(5, 0.6);
    spins->spins.clear();
    frames(5, 1.0);
    ASSERT_GT(spins->spins.size(), 40u);
    for (std::size_t i = 0; i < spins->spins.size(); ++i) ASSERT_NEAR(spins->spins[i], 2.0f, 0.1f) << "step " << i;
}

// Put to sleep while it rides a moving stand, a can is not stopped under the stand's feet: it
// goes on moving with it, as it did awake.
TEST_F(MovingSupport, ACanPutToSleepOnAMovingStandKeepsRidingIt) {
    GameObject* stand = kinematicBox("stand", {0, 0.95f, 0}, {1.2f, 0.1f, 0.5f});
    stand->AddComponent<SteppedMover>()->speed = 0.4f;
    GameObject* c = can("can", {0, 1.0f + kCanHeight / 2, 0});
    const auto offset = [&] { return c->transform().position().x - stand->transform().position().x; };
    frames(60, 1.0);
    const float before = offset();
    body(c).Sleep();
    frames(60, 0.05);
    EXPECT_NEAR(body(c).velocity().x, 0.4f, 0.05f) << "it moves on with the stand";
    frames(60, 1.0);
    EXPECT_NEAR(offset(), before, 0.005f) << "it stays where it stood on the stand";
}

class PlacedAtOnce : public MovingSupport, public ::testing::WithParamInterface<bool> {};

// A far move within one frame is a placement: from the first step of the next frame on, the
// simulation has the object where it was put.
TEST_P(PlacedAtOnce, AFarMoveLandsInTheFirstStep) {
    GameObject* wall = support(GetParam(), {0, 0.5f, 0}, {0.2f, 1.0f, 1.0f});
    FaceProbe& faces = probe();
    frames(15, 0.5);
    wall->transform().setPosition({3, 0.5f, 0});
    faces.faces.clear();
    engine.Frame(1.0 / 15);
    ASSERT_GE(faces.faces.size(), 3u);
    for (std::size_t i = 0; i < faces.faces.size(); ++i) EXPECT_NEAR(faces.faces[i], 2.9f, 1e-3f) << "step " << i;
}

// A can resting on a kinematic stand that is put elsewhere is not flung by the jump.
TEST_F(MovingSupport, AKinematicStandPutElsewhereDoesNotFlingWhatItHits) {
    staticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* stand = kinematicBox("stand", {-3, 0.5f, 0}, {1, 1, 1});
    GameObject* c = can("can", {0.0f, kCanHeight / 2, 0});
    frames(15, 1.0);
    // Put right beside the can, touching it: a one-step jump of 2.9 m would be 145 m/s.
    stand->transform().setPosition({-0.61f, 0.5f, 0});
    frames(15, 1.0);
    EXPECT_LT(glm::length(body(c).velocity()), 1.0f);
    EXPECT_LT(std::fabs(c->transform().position().x), 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Supports, PlacedAtOnce, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Kinematic" : "Static"); });

// Cans at rest on a stand that slides steadily: carried along asleep, and back in the
// simulation as soon as anything but the stand and each other concerns them.
class CarriedAsleep : public MovingSupport {
protected:
    void SetUp() override {
        staticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
        stand = kinematicBox("stand", {0, 1.95f, 0}, {0.9f, 0.1f, 0.5f});
        slider = stand->AddComponent<StepSlider>();
        cans = {can("left", {-0.125f, 2.0f + kCanHeight / 2, 0}), can("right", {0.125f, 2.0f + kCanHeight / 2, 0}),
                can("top", {0.0f, 2.0f + kCanHeight * 1.5f + 0.005f, 0})};
        frames(60, 3.0);
    }
    GameObject* stand = nullptr;
    StepSlider* slider = nullptr;
    std::vector<GameObject*> cans;
};

TEST_F(CarriedAsleep, CansRidingASteadyStandSleepAndGoWithIt) {
    std::vector<float> offsets;
    for (GameObject* c : cans) {
        EXPECT_TRUE(body(c).IsSleeping()) << c->name();
        offsets.push_back(c->transform().position().x - stand->transform().position().x);
    }
    for (int i = 0; i < 40; ++i) {
        step();
        for (std::size_t k = 0; k < cans.size(); ++k) {
            ASSERT_NEAR(cans[k]->transform().position().x - stand->transform().position().x, offsets[k], 1e-4f)
                << cans[k]->name() << " step " << i;
            ASSERT_NEAR(body(cans[k]).velocity().x, slider->velocityNow(), 0.02f) << cans[k]->name() << " step " << i;
        }
    }
}

struct WakeCase {
    const char* name;
    std::function<void(CarriedAsleep&, GameObject* top)> act;
    // Checked 0.3 s later, against where the top can was.
    std::function<bool(GameObject* top, const glm::vec3& was)> moved;
};
void PrintTo(const WakeCase& c, std::ostream* os) { *os << c.name; }

class CarriedWake : public CarriedAsleep, public ::testing::WithParamInterface<WakeCase> {
public:
    GameObject* standOf() { return stand; }
    GameObject* throwBall(const glm::vec3& at, const glm::vec3& velocity) {
        GameObject* b = ball("ball", at);
        body(b).setVelocity(velocity);
        return b;
    }
};

TEST_P(CarriedWake, AnythingElseSetsThemFree) {
    GameObject* top = cans[2];
    ASSERT_TRUE(body(top).IsSleeping());
    const glm::vec3 was = top->transform().position();
    GetParam().act(*this, top);
    frames(60, 0.3);
    EXPECT_TRUE(GetParam().moved(top, was)) << top->transform().position().x << " " << top->transform().position().y
                                            << " " << top->transform().position().z;
}

INSTANTIATE_TEST_SUITE_P(
    MovingSupport, CarriedWake,
    ::testing::Values(
        WakeCase{"a velocity given", [](CarriedAsleep&, GameObject* top) { (*top->GetComponent<Rigidbody>()).setVelocity({0, 2, 0}); },
                 [](GameObject* top, const glm::vec3& was) { return top->transform().position().y > was.y + 0.1f; }},
        WakeCase{"a push", [](CarriedAsleep&, GameObject* top) {
                     (*top->GetComponent<Rigidbody>()).AddForce({0, 0, 0.5f}, ForceMode::Impulse);
                 },
                 [](GameObject* top, const glm::vec3& was) { return top->transform().position().z > was.z + 0.1f; }},
        WakeCase{"put elsewhere by game code",
                 [](CarriedAsleep&, GameObject* top) { top->transform().setPosition({3, 1, 0}); },
                 [](GameObject* top, const glm::vec3&) { return top->transform().position().y < 0.9f; }},
        WakeCase{"the stand gone",
                 [](CarriedAsleep& s, GameObject*) { Destroy(static_cast<CarriedWake&>(s).standOf()); },
                 [](GameObject* top, const glm::vec3& was) { return top->transform().position().y < was.y - 0.1f; }},
        WakeCase{"a ball thrown at them",
                 [](CarriedAsleep& s, GameObject* top) {
                     const glm::vec3 at = top->transform().position();
                     static_cast<CarriedWake&>(s).throwBall(at + glm::vec3(0, 0, -1.0f), {0, 1.2f, 8});
                 },
                 [](GameObject* top, const glm::vec3& was) { return top->transform().position().z > was.z + 0.1f; }}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

}  // namespace
}  // namespace physics_test
