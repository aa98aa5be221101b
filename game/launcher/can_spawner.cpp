/*
 * Start sets up a repeating call that runs Spawn, first after timeToSpawnFirstCan and then at a
 * random period.
 */
#include "game/launcher/can_spawner.h"

#include "engine/object/reflector.h"
#include "engine/platform/random.h"
#include "engine/runtime/engine.h"
#include "game/core/sound_names.h"
#include "game/launcher/spawn_throw.h"

void CanSpawner::Start() {
    // Drawn once, so the beat stays even: a first delay of 2 s and a period of 2.4 s give cans at
    // 2, 4.4 and 6.8 s.
    const float period = engine().random().Range(kMinPeriod, kMaxPeriod);
    InvokeRepeating("Spawn", timeToSpawnFirstCan, period, [this] { Spawn(); });
}

void CanSpawner::Spawn() {
    game::launcher::playThrower(troopModel.get(), nullptr);
    game::launcher::throwCopy(canPrefab.get(), spwanPoint.get(), force);
}

// The name has to match the one given to InvokeRepeating.
void CanSpawner::StopSpawning() { CancelInvoke("Spawn"); }

void CanSpawner::reflect(engine::Reflector<CanSpawner>& r) {
    r.field("canPrefab", &CanSpawner::canPrefab)
        .field("spwanPoint", &CanSpawner::spwanPoint)
        .field("force", &CanSpawner::force)
        .field("timeToSpawnFirstCan", &CanSpawner::timeToSpawnFirstCan)
        .field("timeToSpawnOtherCan", &CanSpawner::timeToSpawnOtherCan)
        .field("troopModel", &CanSpawner::troopModel)
        .method("Spawn", &CanSpawner::Spawn)
        .method("StopSpawning", &CanSpawner::StopSpawning);
}
