#pragma once
// Holds the two side slides of an environment; the level controller switches their animators
// on when at most one ball is left.
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "game/core/dependency_injection.h"

class SideColliderManager : public DependencyInjection<SideColliderManager> {
    TT_COMPONENT(SideColliderManager)
public:
    engine::Ref<engine::GameObject> leftSlide;
    engine::Ref<engine::GameObject> rightSlide;

    static void reflect(engine::Reflector<SideColliderManager>& r);
};
