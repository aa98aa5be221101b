#pragma once
// A burst of coin copies from one of a few origins, moved under a parent and gone after a
// moment; the copies' own animation carries them to the counter.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/time/coroutine.h"

class CoinsCollectFx : public engine::Component {
    TT_COMPONENT(CoinsCollectFx)
public:
    static constexpr float kCoinScale = 0.4f;
    static constexpr float kExtraLifetime = 0.5f;

    engine::Ref<engine::GameObject> origin;
    std::vector<engine::Ref<engine::GameObject>> origins;
    engine::Ref<engine::GameObject> destination;
    engine::Ref<engine::GameObject> offsetDestination;
    engine::Ref<engine::GameObject> coin;
    engine::Ref<engine::GameObject> parent;
    glm::vec3 offsetOrigin{0.0f};
    int amount = 10;
    float time = 0.5f;
    float rate = 0.2f;
    engine::Ref<engine::GameObject> claimButton;

    // index -1 (from a binding) picks the first origin whose animator runs, as ButtonPressed().
    void ButtonPressed(int index);
    void ButtonPressed();
    void spawnSpins(int count);
    void OnDisable() override;

    static void reflect(engine::Reflector<CoinsCollectFx>& r);

private:
    engine::Coroutine coinSequence();
    engine::Coroutine spinSequence(int count);
    engine::GameObject* spawnCopy(const engine::GameObject& source);
};
