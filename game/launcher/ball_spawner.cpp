/*
 * Spawn plays kCannonState on the troop model and then throws one copy of the ball prefab from the
 * spawn point; no timer is started here, so each shot needs its own call, directly or through the
 * reflected method name.
 */
#include "game/launcher/ball_spawner.h"

#include "engine/object/reflector.h"
#include "game/launcher/spawn_throw.h"

void BallSpawner::Spawn() {
    game::launcher::playThrower(troopModel.get(), kCannonState);
    game::launcher::throwCopy(ballPrefab.get(), spwanPoint.get(), force);
}

void BallSpawner::StopSpawning() { CancelInvoke("Spawn"); }

void BallSpawner::reflect(engine::Reflector<BallSpawner>& r) {
    r.field("ballPrefab", &BallSpawner::ballPrefab)
        .field("spwanPoint", &BallSpawner::spwanPoint)
        .field("force", &BallSpawner::force)
        .field("timeToSpawnFirstCan", &BallSpawner::timeToSpawnFirstCan)
        .field("timeToSpawnOtherCan", &BallSpawner::timeToSpawnOtherCan)
        .field("troopModel", &BallSpawner::troopModel)
        .method("Spawn", &BallSpawner::Spawn)
        .method("StopSpawning", &BallSpawner::StopSpawning);
}
