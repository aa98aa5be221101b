#pragma once
// Our stand-in for the platform's in-app purchase service: products registered by the game,
// an initialisation answered later, purchases answered on a store sheet (by the person, or by
// the simulation profile) after a latency, and owned non-consumables kept in a receipts file
// and reported again after every initialisation, the way the platform restores them.
//
// As with the ad stand-in, nothing is told inside a call: every answer waits in a queue that
// pump() delivers once per frame on the caller's real-time clock.
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/mediation/due_queue.h"
#include "sdk/mediation/sim_random.h"
#include "sdk/store/store_profile.h"
#include "sdk/store/store_types.h"

namespace sdk {

struct StoreListener {
    std::function<void()> onInitialized;
    std::function<void(InitializationFailureReason, const std::string& message)> onInitializeFailed;
    std::function<PurchaseProcessingResult(const Product&)> processPurchase;
    std::function<void(const Product&, PurchaseFailureReason)> onPurchaseFailed;
};

struct StoreCall {
    std::string name;
    std::vector<std::string> args;
    bool operator==(const StoreCall&) const = default;
};

class StoreSdk {
public:
    explicit StoreSdk(StoreProfile profile = StoreProfile());
    StoreSdk(const StoreSdk&) = delete;
    StoreSdk& operator=(const StoreSdk&) = delete;

    // --- simulation profile: each returns the problems found; then nothing is applied ----
    std::vector<std::string> applyProfile(const nlohmann::json& patch);
    std::vector<std::string> loadProfileFile(const std::string& path);
    void setProfile(StoreProfile profile);
    const StoreProfile& profile() const { return profile_; }

    // Where owned non-consumables are kept between runs; read at once. Empty = in memory only.
    // A damaged file is reported and set aside, never overwritten unread.
    std::vector<std::string> setReceiptsFile(const std::string& path);
    const std::set<std::string>& ownedProducts() const { return owned_; }

    // --- the service -------------------------------------------------------------------
    void initialize(std::vector<ProductDefinition> products, StoreListener listener);
    bool isInitialized() const { return initialized_; }
    bool isInitializing() const { return initializing_; }
    // A registered product, once initialised; nullopt otherwise.
    std::optional<Product> product(const std::string& id) const;
    std::vector<Product> products() const;
    void initiatePurchase(const std::string& productId);

    // --- the person in front of the store sheet ----------------------------------------
    std::optional<StoreSheet> sheet() const { return sheet_; }
    // Buy or cancel on the open sheet; false when no sheet is open.
    bool answerSheet(bool buy);

    void pump(double nowSeconds);
    double now() const { return now_; }
    std::size_t pendingEvents() const { return queue_.size(); }

    std::vector<StoreCall> calls() const { return {calls_.begin(), calls_.end()}; }
    nlohmann::json toJson() const;

private:
    void record(std::string name, std::vector<std::string> args);
    void later(double delaySeconds, DueQueue::Action action);
    void deliverInitialized();
    void restoreOwned();
    void report(const std::string& productId);
    void fail(const std::string& productId, PurchaseFailureReason reason);
    void settle(const std::string& productId, bool buy, PurchaseOutcome outcome);
    Product describe(const ProductDefinition& definition) const;
    const ProductDefinition* registered(const std::string& id) const;
    void saveReceipts();

    StoreProfile profile_;
    SimRandom random_;
    DueQueue queue_;
    double now_ = 0.0;
    bool clockStarted_ = false;
    bool pumping_ = false;

    std::vector<ProductDefinition> registered_;
    StoreListener listener_;
    bool initializing_ = false;
    bool initialized_ = false;
    std::optional<StoreSheet> sheet_;
    std::set<std::string> owned_;
    std::vector<std::string> pendingReports_;  // answered "pending": told again at the next start
    std::string receiptsPath_;
    std::deque<StoreCall> calls_;
};

}  // namespace sdk
