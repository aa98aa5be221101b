#pragma once
// The level-failed panel's skip offer: shown only with 300 coins or more on the highest
// unlocked level; the empty stars show otherwise.
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "game/core/dependency_injection.h"

class levelFailed : public DependencyInjection<levelFailed> {
    TT_COMPONENT(levelFailed)
public:
    static constexpr int kSkipPrice = 300;

    engine::Ref<engine::GameObject> skipLevelButton;
    engine::Ref<engine::GameObject> unfilledStars;

    static bool SkipOffered(int coins, int progress, int levelNumber);
    void SkipLevelButton();

    static void reflect(engine::Reflector<levelFailed>& r);
};
