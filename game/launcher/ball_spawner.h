#pragma once
// A cannon prop that fires a ball when a control or an animation event says so.
#include "engine/object/component.h"
#include "engine/object/game_object.h"

class BallSpawner : public engine::Component {
    TT_COMPONENT(BallSpawner)
public:
    static constexpr const char* kCannonState = "Canon spawner";

    engine::Ref<engine::GameObject> ballPrefab;
    engine::Ref<engine::GameObject> spwanPoint;
    float force = 0.0f;
    float timeToSpawnFirstCan = 2.0f;
    float timeToSpawnOtherCan = 2.0f;
    engine::Ref<engine::GameObject> troopModel;

    void Spawn();
    void StopSpawning();

    static void reflect(engine::Reflector<BallSpawner>& r);
};
