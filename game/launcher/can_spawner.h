#pragma once
// A thrower that tosses a fresh can onto the stand every two to three seconds.
#include "engine/object/component.h"
#include "engine/object/game_object.h"

class CanSpawner : public engine::Component {
    TT_COMPONENT(CanSpawner)
public:
    static constexpr float kMinPeriod = 2.0f;
    static constexpr float kMaxPeriod = 3.0f;

    engine::Ref<engine::GameObject> canPrefab;
    engine::Ref<engine::GameObject> spwanPoint;
    float force = 0.0f;
    float timeToSpawnFirstCan = 2.0f;
    float timeToSpawnOtherCan = 2.0f;
    engine::Ref<engine::GameObject> troopModel;

    void Start() override;
    void Spawn();
    void StopSpawning();

    static void reflect(engine::Reflector<CanSpawner>& r);
};
