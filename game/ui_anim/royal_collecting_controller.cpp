/*
 * Emits a burst of icons from a coroutine, one per emissionRate interval. Play reaches the current
 * controller through _instance, sets the end points and passes the count on until PopItems runs.
 * For each icon, takeIcon reuses a free one or copies the template, after which Initialise and
 * StartAnimation must follow in that order. From then on the icon moves by itself and calls back
 * PlayCollectingSound.
 */
#include "game/ui_anim/royal_collecting_controller.h"

#include "engine/object/reflector.h"
#include "game/core/run_state.h"

#include "engine/log/log.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "game/core/haptic_feedback.h"
#include "game/ui_anim/coin_picture.h"

engine::Ref<RoyalCollectingController> RoyalCollectingController::_instance;

void RoyalCollectingController::Awake() { _instance = this; }

void RoyalCollectingController::OnDestroy() {
    // A newer controller may have taken over _instance in its Awake; the check keeps an older one
    // from clearing it.
    if (_instance.get() == this) _instance.reset();
}

void RoyalCollectingController::Play(engine::GameObject* pop, engine::GameObject* display, int quantity) {
    RoyalCollectingController* effect = _instance.get();
    if (!effect) {
        engine::Log::info("coin effect: none in this scene, " + std::to_string(quantity) + " coins not shown");
        return;
    }
    // A null argument keeps the position object set earlier.
    if (pop) effect->popPosition = pop;
    if (display) effect->itemDisplayer = display;
    effect->CollectItemByRewardedAd(quantity);
}

void RoyalCollectingController::CollectItem(int quantity) {
    if (quantity <= 0) return;
    StartCoroutine(PopItems(quantity));
}

void RoyalCollectingController::CollectItemAtPosition(glm::vec3 position, int quantity) {
    if (popPosition) popPosition->transform().setPosition(position);
    CollectItem(quantity);
}

// The interval is read once, but the positions are read again for each icon, so changing them
// during a burst redirects the rest. At 0.05 s, ten icons start over about 0.45 s.
engine::Coroutine RoyalCollectingController::PopItems(int quantity) {
    const engine::WaitForSeconds wait{emissionRate};
    for (int i = 0; i < quantity; ++i) {
        if (RoyalCollectingAnimation* icon = takeIcon(static_cast<std::size_t>(i))) {
            icon->Initialise(this, itemDisplayer.get(), popPosition.get(), _playSoundMode, _expansionMode);
            icon->StartAnimation();
            ++emittedCount;
        }
        co_await wait;
    }
}

RoyalCollectingAnimation* RoyalCollectingController::takeIcon(std::size_t index) {
    // Tries just the slot with the icon's number in this burst. If that icon is gone, waiting or
    // moving, a new copy is appended instead.
    if (index < _itemList.size()) {
        RoyalCollectingAnimation* pooled = _itemList[index].get();
        if (pooled && !pooled->_animationRunning && pooled->phase() != RoyalCollectingAnimation::Phase::Waiting)
            return pooled;
    }
    engine::GameObject* source = iconTemplate();
    if (!source) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*source, popPosition ? popPosition.get() : gameObject());
    // The built-in template is inactive, so its copy has to be switched on.
    copy->SetActive(true);
    auto* icon = copy->GetComponent<RoyalCollectingAnimation>();
    if (!icon) icon = copy->AddComponent<RoyalCollectingAnimation>();
    _itemList.push_back(icon);
    // Caps the copy's life whatever its mode. A first run with the default settings takes about
    // 0.2 + 0.22 + 0.63 = 1.05 s, well within 2.2 s; slower settings must still fit.
    engine::Destroy(copy, kIconLifetime);
    return icon;
}

// An assigned itemPrefab wins; otherwise the coin is built on first use and kept for later icons.
engine::GameObject* RoyalCollectingController::iconTemplate() {
    if (itemPrefab) return itemPrefab.get();
    if (builtInTemplate_) return builtInTemplate_.get();
    // A drawn coin, kept hidden under the effect as the template of every icon.
    engine::GameObject* coin =
        coin_picture::CreateCoinImage(*gameObject(), "CoinIconTemplate", kDefaultIconSize).gameObject();
    coin->AddComponent<RoyalCollectingAnimation>();
    coin->SetActive(false);
    builtInTemplate_ = coin;
    return coin;
}

// Gives a medium haptic tap; without a HapticFeedback instance nothing happens.
void RoyalCollectingController::PlayCollectingSound() {
    if (HapticFeedback* haptics = HapticFeedback::instance.get()) haptics->MediumImpact();
}

void RoyalCollectingController::reflect(engine::Reflector<RoyalCollectingController>& r) {
    r.field("_playSoundMode", &RoyalCollectingController::_playSoundMode)
        .field("_expansionMode", &RoyalCollectingController::_expansionMode)
        .field("emissionRate", &RoyalCollectingController::emissionRate)
        .field("itemDisplayer", &RoyalCollectingController::itemDisplayer)
        .field("popPosition", &RoyalCollectingController::popPosition)
        .field("itemPrefab", &RoyalCollectingController::itemPrefab)
        .field("emittedCount", &RoyalCollectingController::emittedCount)
        .method("CollectItemByRewardedAd", &RoyalCollectingController::CollectItemByRewardedAd)
        .method("CollectItem", &RoyalCollectingController::CollectItem)
        .method("CollectItemAtPosition", &RoyalCollectingController::CollectItemAtPosition)
        .method("PlayCollectingSound", &RoyalCollectingController::PlayCollectingSound);
}

namespace {
// Initialising this constant registers ResetStatics before any controller exists; the value itself
// is not read.
[[maybe_unused]] const bool kRoyalCollectingControllerRunStateListed = game::ListRunStateReset(&RoyalCollectingController::ResetStatics);
}  // namespace
