/*
 * Translates the store's enums to fixed names and, for purchase outcomes and initialisation
 * failures, back again. Those two use one table for both directions, so a name that is written can
 * also be read. Unknown names give nullopt, while unknown values get a fallback name.
 */
#include "sdk/store/store_types.h"

#include <utility>

namespace sdk {
namespace {

constexpr std::pair<PurchaseOutcome, const char*> kOutcomes[] = {
    {PurchaseOutcome::Ask, "ask"},
    {PurchaseOutcome::Buy, "buy"},
    {PurchaseOutcome::Cancel, "cancel"},
    {PurchaseOutcome::Fail, "fail"},
};

constexpr std::pair<InitializationFailureReason, const char*> kInitFailures[] = {
    {InitializationFailureReason::PurchasingUnavailable, "PurchasingUnavailable"},
    {InitializationFailureReason::NoProductsAvailable, "NoProductsAvailable"},
    {InitializationFailureReason::AppNotKnown, "AppNotKnown"},
};

}  // namespace

// Every value other than Consumable reads as NonConsumable, so a third type would need its own
// case here.
const char* productTypeName(ProductType type) {
    return type == ProductType::Consumable ? "Consumable" : "NonConsumable";
}

const char* purchaseFailureReasonName(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled: return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown: return "Unknown";
    }
    // Reached only by a value outside the listed reasons, such as a cast integer.
    return "Unknown";
}

const char* initializationFailureReasonName(InitializationFailureReason reason) {
    for (const auto& [r, name] : kInitFailures)
        if (r == reason) return name;
    return "PurchasingUnavailable";
}

const char* purchaseOutcomeName(PurchaseOutcome outcome) {
    for (const auto& [o, name] : kOutcomes)
        if (o == outcome) return name;
    // An outcome absent from the table is named like the default one.
    return "ask";
}

// The match is exact and case-sensitive: "buy" gives Buy, while "Buy" gives nullopt.
std::optional<PurchaseOutcome> purchaseOutcomeFromName(std::string_view name) {
    for (const auto& [o, n] : kOutcomes)
        if (name == n) return o;
    return std::nullopt;
}

std::optional<InitializationFailureReason> initializationFailureReasonFromName(std::string_view name) {
    for (const auto& [r, n] : kInitFailures)
        if (name == n) return r;
    return std::nullopt;
}

}  // namespace sdk
