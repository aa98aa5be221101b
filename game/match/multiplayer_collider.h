#pragma once
// The scoring zone under the table: each can that reaches it scores 10 for the side to play,
// once; the thrown ball reaching it ends the throw 1.5 s later, when what fell with it has
// been counted, and everything that came in is cleared away.
#include <vector>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"

class MultiplayerCollider : public engine::Component {
    TT_COMPONENT(MultiplayerCollider)
public:
    static constexpr const char* kCanTag = "tincan";
    static constexpr const char* kBallTag = "Ball";
    static constexpr const char* kCountedTag = "Untagged";
    static constexpr int kPointsPerCan = 10;
    static constexpr float kEndOfThrowDelay = 1.5f;

    std::vector<engine::Ref<engine::GameObject>> detectedCanons;

    void OnTriggerEnter(engine::Collider* other) override;
    void EnableMainCam();
    void DisableAllSpareCans();
    void InsPlayerlevel();
    void InsOpponentlevel();
    // A throw that will never end here (its turn is over): its pending end is dropped.
    void ForgetPendingThrow();

    static void reflect(engine::Reflector<MultiplayerCollider>& r);
};
