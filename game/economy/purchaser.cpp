/*
 * Runs in-app purchases one at a time through the store SDK. Start registers the products and a
 * listener; BuyProductID keeps the caller's success action in a static, marks the request as in
 * progress and passes it to the store. The store's report comes back to processPurchase or
 * onPurchaseFailed, which match it against inAppToBuy, close the request and run or drop the
 * action. A request made before the store is ready is refused, with the reason left in
 * lastMessage.
 */
#include "game/economy/purchaser.h"

#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "game/core/run_state.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "game/ads/ad_constants.h"
#include "game/economy/store_module.h"

engine::Ref<Purchaser> Purchaser::Instance;
std::function<void()> Purchaser::OnProcessSuccessful;

namespace {
// Both statics outlive the objects of a run, and a leftover action could refer to things that no
// longer exist.
[[maybe_unused]] const bool kPurchaserRunStateListed = game::ListRunStateReset([] {
    Purchaser::Instance.reset();
    Purchaser::OnProcessSuccessful = nullptr;
});
}  // namespace
Purchaser& Purchaser::Build(engine::World& world) {
    // AddComponent runs Awake, which sets Instance, so a second call finds the first object here
    // and makes no other.
    if (Purchaser* existing = Instance.get()) return *existing;
    engine::GameObject* holder = world.CreateObject(kObjectName);
    return *holder->AddComponent<Purchaser>();
}

void Purchaser::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    Instance = this;
    // The lists must be filled before Start, which registers what they hold. They come from the
    // Android lists, so a new product has to be added there to reach the store.
    InAppIds_Consumable = AndroidInAppIds_Consumable;
    InAppIds_NonConsumable = AndroidInAppIds_NonConsumable;
}

void Purchaser::Start() {
    if (!IsInitialized()) initializeStore();
}

void Purchaser::OnDestroy() {
    // Awake lets a newer copy take over Instance; the test keeps an older copy from unregistering
    // it when destroyed.
    if (Instance.get() == this) Instance.reset();
}

void Purchaser::initializeStore() {
    sdk::StoreSdk& store = StoreModule::Sdk(engine());
    // Checks both states, so a repeated call cannot register the products and the listener twice.
    if (store.isInitializing() || store.isInitialized()) return;
    std::vector<sdk::ProductDefinition> products;
    for (const std::string& id : InAppIds_Consumable) products.push_back({id, sdk::ProductType::Consumable});
    for (const std::string& id : InAppIds_NonConsumable) products.push_back({id, sdk::ProductType::NonConsumable});
    // The callbacks may arrive after this component is destroyed, so each one holds a Ref and
    // tests it before use.
    engine::Ref<Purchaser> self(this);
    sdk::StoreListener listener;
    listener.onInitialized = [self] {
        if (self) self->onInitialized();
    };
    listener.onInitializeFailed = [self](sdk::InitializationFailureReason reason, const std::string& message) {
        if (self) self->onInitializeFailed(reason, message);
    };
    listener.processPurchase = [self](const sdk::Product& product) {
        // Nobody to grant it now: keep it for the store's next start.
        return self ? self->processPurchase(product) : sdk::PurchaseProcessingResult::Pending;
    };
    listener.onPurchaseFailed = [self](const sdk::Product& product, sdk::PurchaseFailureReason reason) {
        if (self) self->onPurchaseFailed(product, reason);
    };
    store.initialize(std::move(products), std::move(listener));
}

// Needs both: initialized_ tells that this component's own listener heard the start, and the SDK's
// flag tells that the store is ready.
bool Purchaser::IsInitialized() const { return initialized_ && StoreModule::Sdk(engine()).isInitialized(); }

void Purchaser::onInitialized() {
    initialized_ = true;
    engine::Log::info("Purchaser: store initialized");
}

void Purchaser::onInitializeFailed(sdk::InitializationFailureReason reason, const std::string& message) {
    engine::Log::warning(std::string("OnInitializeFailed InitializationFailureReason:") +
                         sdk::initializationFailureReasonName(reason));
    if (!message.empty()) engine::Log::warning("Initialize Failed: " + message);
}

// The log gets the technical reason and lastMessage the one for the player. The action is dropped
// too, so a later report cannot run it for a refused request.
void Purchaser::refuse(const std::string& log, const std::string& shown) {
    engine::Log::warning(log);
    lastMessage = shown;
    OnProcessSuccessful = nullptr;
    purchaseInProgress = false;
}

bool Purchaser::BuyProductID(const std::string& productId, std::function<void()> onSuccess) {
    // Tested before anything is assigned, because going on would overwrite the id and action of
    // the running purchase. refuse() is not used here, since it would drop that action and clear
    // the flag.
    if (purchaseInProgress) {
        engine::Log::warning("BuyProductID: FAIL. A purchase of '" + inAppToBuy + "' is still in progress");
        lastMessage = "A purchase is already in progress";
        return false;
    }
    OnProcessSuccessful = std::move(onSuccess);
    inAppToBuy = productId;
    if (!IsInitialized()) {
        refuse("BuyProductID FAIL. Not initialized.", "The store is not ready yet. Please try again.");
        return false;
    }
    const auto product = StoreModule::Sdk(engine()).product(productId);
    // An unknown id gives an empty result, so that is tested before the product's fields are read.
    if (!product || !product->availableToPurchase) {
        refuse("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase",
               "\"" + productId + "\" is not sold in the store");
        return false;
    }
    engine::Log::info("Purchasing product asychronously: '" + product->id + "'");
    lastMessage.clear();
    // Set before the store is called: if it reports back within that call, the request must
    // already be open. Set afterwards, the flag would stay true with no purchase running.
    purchaseInProgress = true;
    StoreModule::Sdk(engine()).initiatePurchase(product->id);
    return true;
}

sdk::PurchaseProcessingResult Purchaser::processPurchase(const sdk::Product& product) {
    // Only a report for the open request runs the action. With inapp.100Coins open, a report for
    // inapp.removeads fails this test and is treated as a restore if it has a receipt.
    if (purchaseInProgress && product.id == inAppToBuy) {
        purchaseInProgress = false;
        // The request is closed and the action moved out before it runs, so a grant that starts
        // another purchase is accepted and keeps its own new action. The explicit null is needed
        // because a moved-from std::function is in an unspecified state.
        std::function<void()> grant = std::move(OnProcessSuccessful);
        OnProcessSuccessful = nullptr;
        engine::Log::info("ProcessPurchase: PASS. Product: '" + product.id + "'");
        if (grant) grant();
        return sdk::PurchaseProcessingResult::Complete;
    }
    if (product.type == sdk::ProductType::NonConsumable && product.hasReceipt) {
        // A restore: what the product grants for good is granted again.
        engine::Log::info("ProcessPurchase: restored '" + product.id + "'");
        if (product.id == kRemoveAdsProduct) AdConstants::disableAds();
        return sdk::PurchaseProcessingResult::Complete;
    }
    engine::Log::warning("ProcessPurchase: FAIL. Unrecognized product: '" + product.id + "'");
    return sdk::PurchaseProcessingResult::Complete;
}

void Purchaser::buyByName(const std::string& productId) {
    // A call by name carries only an id, so the success action is made here. It captures a copy of
    // the id, as the store may report after this method has returned.
    BuyProductID(productId, [productId] {
        if (productId == kRemoveAdsProduct) AdConstants::disableAds();
    });
}

void Purchaser::onPurchaseFailed(const sdk::Product& product, sdk::PurchaseFailureReason reason) {
    engine::Log::warning("OnPurchaseFailed: FAIL. Product: '" + product.storeSpecificId +
                         "', PurchaseFailureReason: " + sdk::purchaseFailureReasonName(reason));
    // A failure of some other product is logged but leaves the open request and its action alone.
    if (product.id != inAppToBuy) return;
    purchaseInProgress = false;
    OnProcessSuccessful = nullptr;
    lastMessage = reason == sdk::PurchaseFailureReason::UserCancelled ? "Purchase cancelled" : "The purchase failed";
}

void Purchaser::RestorePurchases() {
    if (!IsInitialized()) {
        engine::Log::info("RestorePurchases FAIL. Not initialized.");
        return;
    }
    // Only Apple's stores restore on request; here owned products come back after each start.
    engine::Log::info("RestorePurchases FAIL. Not supported on this platform. Current = Linux desktop");
}

void Purchaser::ResetStatics() {
    Instance.reset();
    OnProcessSuccessful = nullptr;
}

void Purchaser::reflect(engine::Reflector<Purchaser>& r) {
    r.field("InAppIds_Consumable", &Purchaser::InAppIds_Consumable)
        .field("InAppIds_NonConsumable", &Purchaser::InAppIds_NonConsumable)
        .field("inAppToBuy", &Purchaser::inAppToBuy)
        .field("purchaseInProgress", &Purchaser::purchaseInProgress)
        .field("lastMessage", &Purchaser::lastMessage)
        .method("BuyProductID", &Purchaser::buyByName)
        .method("IsInitialized", &Purchaser::IsInitialized)
        .method("RestorePurchases", &Purchaser::RestorePurchases);
}
