#pragma once
// The numbers on a level object: targets, balls, wind, and the scenery and weather it asks
// for. When the level starts it hands the balls and the weather to the level controller.
#include <glm/vec3.hpp>

#include "engine/object/component.h"

class LevelConfig : public engine::Component {
    TT_COMPONENT(LevelConfig)
public:
    enum class environmentSampleEnum { Shipyard = 0, Factory = 1, Train = 2 };
    enum class particlesSampleEnum { Rain = 0, Leaf = 1 };
    static constexpr float kCountUpDelay = 0.5f;

    int cannum = 0;
    int numOfBalls = 3;
    glm::vec3 windforce{0.0f};
    environmentSampleEnum environment = environmentSampleEnum::Factory;
    particlesSampleEnum particles = particlesSampleEnum::Rain;
    float timeLimit = 0.0f;  // seconds; 0: no countdown

    // 3 or fewer gives 4.
    int ballsGiven() const { return numOfBalls <= 3 ? 4 : numOfBalls; }
    static const char* particlesName(particlesSampleEnum p) { return p == particlesSampleEnum::Leaf ? "Leaf" : "Rain"; }

    void Start() override;

    static void reflect(engine::Reflector<LevelConfig>& r);
};
