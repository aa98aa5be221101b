#pragma once
// The gateway to the in-app purchase service. Until the store is in, a request is logged and
// never completes, so nothing is ever granted for free.
#include <functional>
#include <string>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/ref.h"

class Purchaser : public engine::Component {
    TT_COMPONENT(Purchaser)
public:
    static engine::Ref<Purchaser> Instance;
    // The success action of the last request that passed one.
    static std::function<void()> OnProcessSuccessful;

    std::vector<std::string> InAppIds_Consumable = {"inapp.100Coins"};
    std::vector<std::string> InAppIds_NonConsumable = {"inapp.removeads"};
    std::string inAppToBuy;

    void BuyProductID(const std::string& productId, std::function<void()> onSuccess);
    bool IsInitialized() const { return false; }

    void Awake() override;

    static void reflect(engine::Reflector<Purchaser>& r);

private:
    void buyByName(const std::string& productId) { BuyProductID(productId, nullptr); }
};
