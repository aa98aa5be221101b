#pragma once
// Holds the item launchers of the level scene, by item number.
#include <vector>

#include "engine/object/reflector.h"
#include "game/core/dependency_injection.h"

class RandomThroughableObjectManager : public DependencyInjection<RandomThroughableObjectManager> {
    TT_COMPONENT(RandomThroughableObjectManager)
public:
    std::vector<engine::Ref<engine::GameObject>> throughableObjects;

    static void reflect(engine::Reflector<RandomThroughableObjectManager>& r) {
        r.field("throughableObjects", &RandomThroughableObjectManager::throughableObjects);
    }
};
