/*
 * Awake publishes the component as Instance and keeps its object across scene loads. A purchase
 * request stores its action and product id first, then stops at the IsInitialized check.
 */
#include "game/core/purchaser.h"

#include "engine/log/log.h"
#include "engine/object/game_object.h"

engine::Ref<Purchaser> Purchaser::Instance;
std::function<void()> Purchaser::OnProcessSuccessful;

void Purchaser::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    Instance = this;
}

void Purchaser::BuyProductID(const std::string& productId, std::function<void()> onSuccess) {
    // An empty action leaves the stored one in place.
    if (onSuccess) OnProcessSuccessful = std::move(onSuccess);
    inAppToBuy = productId;
    if (!IsInitialized()) {
        engine::Log::info("BuyProductID FAIL. Not initialized.");
        return;
    }
}

// The reflected BuyProductID is the one-argument wrapper, which passes no success action.
void Purchaser::reflect(engine::Reflector<Purchaser>& r) {
    r.field("InAppIds_Consumable", &Purchaser::InAppIds_Consumable)
        .field("InAppIds_NonConsumable", &Purchaser::InAppIds_NonConsumable)
        .field("inAppToBuy", &Purchaser::inAppToBuy)
        .method("BuyProductID", &Purchaser::buyByName)
        .method("IsInitialized", &Purchaser::IsInitialized);
}
