#pragma once
// The game's one gateway to the in-app purchase service: registers the products when it
// starts, starts a purchase for a product id, and runs the caller's success action when the
// store reports that very purchase. Owned non-consumables that the store reports again after
// its start (a restore) are granted again: remove ads switches the ads off.
#include <functional>
#include <string>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "sdk/store/store_types.h"

namespace engine {
class World;
}

class Purchaser : public engine::Component {
    TT_COMPONENT(Purchaser)
public:
    static constexpr const char* kCoinsProduct = "inapp.100Coins";
    static constexpr const char* kRemoveAdsProduct = "inapp.removeads";
    static constexpr const char* kObjectName = "Purchaser";

    static engine::Ref<Purchaser> Instance;
    // The success action of the request in progress; dropped once the purchase ends either way,
    // so a later report can never grant it a second time.
    static std::function<void()> OnProcessSuccessful;

    std::vector<std::string> AndroidInAppIds_Consumable = {kCoinsProduct};
    std::vector<std::string> AndroidInAppIds_NonConsumable = {kRemoveAdsProduct};
    std::vector<std::string> IOSInAppIds_Consumable = {kCoinsProduct};
    std::vector<std::string> IOSInAppIds_NonConsumable = {kRemoveAdsProduct};
    std::vector<std::string> InAppIds_Consumable;
    std::vector<std::string> InAppIds_NonConsumable;
    std::string inAppToBuy;
    // True from a request the store took until its report or failure: the loading overlay.
    bool purchaseInProgress = false;
    // The last refusal or failure, in words, for the screen.
    std::string lastMessage;

    // The persistent object, made once per run.
    static Purchaser& Build(engine::World& world);

    // False (and a logged, shown reason) when the request is refused before the store sees it.
    bool BuyProductID(const std::string& productId, std::function<void()> onSuccess);
    bool IsInitialized() const;
    void RestorePurchases();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The store's listener calls.
    sdk::PurchaseProcessingResult processPurchase(const sdk::Product& product);
    void onPurchaseFailed(const sdk::Product& product, sdk::PurchaseFailureReason reason);

    static void ResetStatics();
    static void reflect(engine::Reflector<Purchaser>& r);

private:
    void initializeStore();
    void onInitialized();
    void onInitializeFailed(sdk::InitializationFailureReason reason, const std::string& message);
    void refuse(const std::string& log, const std::string& shown);
    // By name (the settings card's buttons): what the product grants for good comes with it.
    void buyByName(const std::string& productId);

    bool initialized_ = false;
};
