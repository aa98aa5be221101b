#pragma once
// The coin collect effect: emits coin icons one after another at popPosition, each flying to
// itemDisplayer. Visual only: the balance is booked by the caller (CoinLedger). Callers set
// the two positions on _instance, then CollectItemByRewardedAd(n).
#include <vector>

#include <glm/vec3.hpp>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/time/coroutine.h"
#include "game/ui_anim/royal_collecting_animation.h"

class RoyalCollectingController : public engine::Component {
    TT_COMPONENT(RoyalCollectingController)
public:
    static constexpr float kIconLifetime = 2.2f;
    static constexpr float kDefaultIconSize = 90.0f;

    static engine::Ref<RoyalCollectingController> _instance;

    RoyalCollectingAnimation::PLAY_SOUND_MODE _playSoundMode = RoyalCollectingAnimation::End_The_Collect;
    RoyalCollectingAnimation::EXPANSION_MODE _expansionMode = RoyalCollectingAnimation::Going_Up;
    float emissionRate = 0.05f;
    engine::Ref<engine::GameObject> itemDisplayer;
    engine::Ref<engine::GameObject> popPosition;
    // One coin icon with a RoyalCollectingAnimation and an image; empty: a drawn coin is made.
    engine::Ref<engine::GameObject> itemPrefab;
    std::vector<engine::Ref<RoyalCollectingAnimation>> _itemList;
    // Icons started since the scene began (for the driver and tests).
    int emittedCount = 0;

    void CollectItemByRewardedAd(int quantity) { CollectItem(quantity); }
    void CollectItem(int quantity);
    void CollectItemAtPosition(glm::vec3 position, int quantity);
    engine::Coroutine PopItems(int quantity);
    void PlayCollectingSound();

    // Points the effect at a start and an end and emits; nothing when there is no effect.
    static void Play(engine::GameObject* pop, engine::GameObject* display, int quantity);

    void Awake() override;
    void OnDestroy() override;

    static void ResetStatics() { _instance.reset(); }
    static void reflect(engine::Reflector<RoyalCollectingController>& r);

private:
    RoyalCollectingAnimation* takeIcon(std::size_t index);
    engine::GameObject* iconTemplate();
    engine::Ref<engine::GameObject> builtInTemplate_;
};
