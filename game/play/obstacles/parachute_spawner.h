#pragma once
// Keeps dropping parachute targets over the stand: the first 0.1 s after it comes on, then one
// every 3 s, until it has dropped its total.
#include <vector>

#include "engine/object/component.h"

class ParachuteSpawner : public engine::Component {
    TT_COMPONENT(ParachuteSpawner)
public:
    static constexpr float kFirstDrop = 0.1f;
    static constexpr float kDropEvery = 3.0f;

    std::vector<engine::Ref<engine::GameObject>> spawnPosition;
    std::vector<engine::Ref<engine::GameObject>> parachutes;
    int count = 0;
    int spawanCounter = 0;
    int spawnCounter = 0;
    int numberOfTotalParachuteToBeSpawn = 100;

    void OnEnable() override;
    void Spawn();

    static void reflect(engine::Reflector<ParachuteSpawner>& r);
};
