#pragma once
// What the purchase service speaks of: products, their types, the reasons a purchase or the
// initialisation fails, and the names these have in profiles and records.
#include <optional>
#include <string>
#include <string_view>

namespace sdk {

enum class ProductType { Consumable, NonConsumable };

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

// What the listener answers to a purchase report.
enum class PurchaseProcessingResult { Complete, Pending };

// How the simulated person or store answers a purchase of one product.
enum class PurchaseOutcome { Ask, Buy, Cancel, Fail };

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

struct Product {
    std::string id;
    std::string storeSpecificId;
    ProductType type = ProductType::Consumable;
    bool availableToPurchase = false;
    std::string title;
    std::string priceString;
    bool hasReceipt = false;  // an owned non-consumable
};

// The store sheet on screen while a purchase waits for its answer.
struct StoreSheet {
    std::string productId;
    std::string title;
    std::string priceString;
    PurchaseOutcome outcome = PurchaseOutcome::Ask;
    double openedAt = 0.0;
};

const char* productTypeName(ProductType type);
const char* purchaseFailureReasonName(PurchaseFailureReason reason);
const char* initializationFailureReasonName(InitializationFailureReason reason);
const char* purchaseOutcomeName(PurchaseOutcome outcome);
std::optional<PurchaseOutcome> purchaseOutcomeFromName(std::string_view name);
std::optional<InitializationFailureReason> initializationFailureReasonFromName(std::string_view name);

}  // namespace sdk
