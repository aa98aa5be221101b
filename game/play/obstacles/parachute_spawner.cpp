/*
 * Runs Spawn on a repeating timer from OnEnable until spawnCounter reaches the total. Each drop
 * takes its position from the point at spawanCounter, while count picks both the prefab and the
 * point whose rotation is copied. The copies become siblings of the spawner.
 */
#include "game/play/obstacles/parachute_spawner.h"

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"

namespace {
// The drop points are used in turn 1, 2, 0, 1, 2, ...
constexpr int kDropPointCycle = 3;
}  // namespace

void ParachuteSpawner::OnEnable() {
    // spawnCounter is not reset here, so drops made before a disable still count toward the total.
    count = 0;
    InvokeRepeating("Spawn", kFirstDrop, kDropEvery, [this] { Spawn(); });
}

void ParachuteSpawner::Spawn() {
    if (spawnCounter >= numberOfTotalParachuteToBeSpawn) {
        CancelInvoke("Spawn");
        return;
    }
    // Advanced before it is used, so a counter at 0 makes the first drop at point 1.
    spawanCounter = (spawanCounter + 1) % kDropPointCycle;
    const auto point = [this](int i) -> engine::GameObject* {
        return i >= 0 && i < static_cast<int>(spawnPosition.size()) ? spawnPosition[i].get() : nullptr;
    };
    engine::GameObject* at = point(spawanCounter);
    engine::GameObject* turned = point(count);
    engine::GameObject* prefab =
        count >= 0 && count < static_cast<int>(parachutes.size()) ? parachutes[count].get() : nullptr;
    // A missing entry skips this drop without counting it, but the turn has already moved on to
    // the next point.
    if (!at || !turned || !prefab) return;
    engine::Instantiate(*prefab, at->transform().position(), turned->transform().rotation(),
                        gameObject()->parent());
    ++spawnCounter;
}

void ParachuteSpawner::reflect(engine::Reflector<ParachuteSpawner>& r) {
    r.field("spawnPosition", &ParachuteSpawner::spawnPosition)
        .field("parachutes", &ParachuteSpawner::parachutes)
        .field("count", &ParachuteSpawner::count)
        .field("spawanCounter", &ParachuteSpawner::spawanCounter)
        .field("spawnCounter", &ParachuteSpawner::spawnCounter)
        .field("numberOfTotalParachuteToBeSpawn", &ParachuteSpawner::numberOfTotalParachuteToBeSpawn)
        .method("Spawn", &ParachuteSpawner::Spawn);
}
