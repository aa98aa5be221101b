#pragma once
// How the simulated store behaves: its latencies, its failures and, per product, the title,
// the price and how a purchase of it is answered.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/store/store_types.h"

namespace sdk {

struct ProductSim {
    std::string title;
    std::string price = "$0.99";
    bool available = true;
    PurchaseOutcome outcome = PurchaseOutcome::Ask;
};

struct StoreProfile {
    std::uint64_t seed = 1;
    double initLatencySeconds = 0.5;
    std::optional<InitializationFailureReason> initFailure;
    double purchaseLatencySeconds = 0.8;
    // A purchase the person confirms still fails (PaymentDeclined) with this chance.
    double failureRate = 0.0;
    std::map<std::string, ProductSim> products;
};

struct StoreProfileResult {
    std::optional<StoreProfile> profile;  // empty when anything was wrong
    std::vector<std::string> errors;
    bool ok() const { return profile.has_value(); }
};

// Applies the fields doc names onto base; any unknown field or bad value is an error and then
// nothing is returned. Products named in doc replace or add to those of base field by field.
StoreProfileResult mergeStoreProfile(const StoreProfile& base, const nlohmann::json& doc);
// Every message starts with the file's path (where).
StoreProfileResult loadStoreProfileFile(const std::string& path, const StoreProfile& base = StoreProfile());
StoreProfileResult parseStoreProfile(std::string_view text, const std::string& where,
                                     const StoreProfile& base = StoreProfile());

nlohmann::json toJson(const StoreProfile& profile);

}  // namespace sdk
