/*
 * Simulates a purchase service driven by a queue and a clock that the caller moves forward.
 * Starting up and buying put work in the queue, and pump runs what is due and calls the listener
 * from there. A purchase goes from initiatePurchase to an open sheet and then to settle, which
 * decides the result, stores ownership and goes on to report or to the failure callback.
 * Availability, price and outcome come from the profile, ownership from the receipts set.
 * Purchases are refused until initialisation has succeeded.
 */
#include "sdk/store/store_sdk.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/json/outside_json.h"
#include "engine/log/log.h"

namespace sdk {
namespace {

constexpr const char* kStoreLog = "store: ";
constexpr std::size_t kKeptStoreCalls = 100;

}  // namespace

// The seed is read from profile_, since the parameter has been moved from; this needs profile_
// declared before random_ in the class.
StoreSdk::StoreSdk(StoreProfile profile) : profile_(std::move(profile)), random_(profile_.seed) {}

std::vector<std::string> StoreSdk::applyProfile(const nlohmann::json& patch) {
    StoreProfileResult result = mergeStoreProfile(profile_, patch);
    if (result.ok()) {
        // Only a patch that names a seed restarts the generator; one that changes just a latency
        // leaves the sequence of simulated failures where it was.
        const bool reseed = patch.is_object() && patch.contains("seed");
        profile_ = std::move(*result.profile);
        if (reseed) random_.reseed(profile_.seed);
    }
    return result.errors;
}

// The file is merged over the default values, not over the current profile, so fields it omits go
// back to their defaults.
std::vector<std::string> StoreSdk::loadProfileFile(const std::string& path) {
    StoreProfileResult result = loadStoreProfileFile(path);
    if (result.ok()) setProfile(std::move(*result.profile));
    return result.errors;
}

void StoreSdk::setProfile(StoreProfile profile) {
    profile_ = std::move(profile);
    random_.reseed(profile_.seed);
}

std::vector<std::string> StoreSdk::setReceiptsFile(const std::string& path) {
    receiptsPath_ = path;
    // Cleared first so that switching files cannot mix two sets; a missing file then means nothing
    // is owned and is no error.
    owned_.clear();
    std::vector<std::string> errors;
    if (path.empty() || !std::filesystem::exists(path)) return errors;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    try {
        const engine::OutsideJson parsed = engine::ParseOutsideJson(text.str());
        if (!parsed.ok()) throw std::runtime_error("not valid JSON: " + parsed.error);
        const nlohmann::json& list = parsed.value.at("owned");
        if (!list.is_array()) throw std::runtime_error("\"owned\" must be an array");
        for (const auto& id : list) {
            if (!id.is_string() || id.get<std::string>().empty()) throw std::runtime_error("every owned id must be a text");
            owned_.insert(id.get<std::string>());
        }
    } catch (const std::exception& e) {
        // Ids read before the bad one are dropped too: with ["a", 5] the "a" was already inserted,
        // yet nothing stays owned.
        owned_.clear();
        errors.push_back(path + ": " + e.what());
        std::error_code ec;
        std::filesystem::rename(path, path + ".damaged", ec);
        engine::Log::error(std::string(kStoreLog) + "the receipts file " + path + " is damaged (" + e.what() +
                           "); it is set aside as " + path + ".damaged");
    }
    return errors;
}

void StoreSdk::saveReceipts() {
    if (receiptsPath_.empty()) return;
    // The list goes to a second file that is then renamed over the first, so a write error seen
    // below leaves the old receipts in place.
    const std::string temporary = receiptsPath_ + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << nlohmann::json{{"owned", std::vector<std::string>(owned_.begin(), owned_.end())}}.dump(1) << "\n";
        if (!out) {
            engine::Log::error(std::string(kStoreLog) + "cannot write the receipts file " + temporary);
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, receiptsPath_, ec);
    if (ec) engine::Log::error(std::string(kStoreLog) + "cannot replace the receipts file " + receiptsPath_ + ": " + ec.message());
}

// --- the service ---------------------------------------------------------------------------

void StoreSdk::initialize(std::vector<ProductDefinition> products, StoreListener listener) {
    std::vector<std::string> ids;
    for (const auto& p : products) ids.push_back(p.id + ":" + productTypeName(p.type));
    record("initialize", ids);
    // A failed initialisation leaves both flags false, so a later call can try again; a repeated
    // call is recorded but changes nothing.
    if (initializing_ || initialized_) {
        engine::Log::warning(std::string(kStoreLog) + "initialize called again; ignored");
        return;
    }
    registered_ = std::move(products);
    listener_ = std::move(listener);
    initializing_ = true;
    later(profile_.initLatencySeconds, [this] { deliverInitialized(); });
}

void StoreSdk::deliverInitialized() {
    initializing_ = false;
    if (profile_.initFailure) {
        const auto reason = *profile_.initFailure;
        if (listener_.onInitializeFailed)
            listener_.onInitializeFailed(reason, std::string("simulated: ") + initializationFailureReasonName(reason));
        return;
    }
    const bool anyAvailable = std::any_of(registered_.begin(), registered_.end(),
                                          [this](const ProductDefinition& d) { return describe(d).availableToPurchase; });
    if (!anyAvailable) {
        if (listener_.onInitializeFailed)
            listener_.onInitializeFailed(InitializationFailureReason::NoProductsAvailable, "no registered product is sold");
        return;
    }
    // Set before onInitialized so that the listener can already query products inside it; owned
    // products are reported after it returns.
    initialized_ = true;
    if (listener_.onInitialized) listener_.onInitialized();
    restoreOwned();
}

void StoreSdk::restoreOwned() {
    std::vector<std::string> again;
    // The member is emptied before the reports start, so a Pending answer given during the loop
    // goes into it and not into the list being walked.
    again.swap(pendingReports_);
    for (const ProductDefinition& d : registered_)
        if (d.type == ProductType::NonConsumable && owned_.count(d.id) &&
            std::find(again.begin(), again.end(), d.id) == again.end())
            again.push_back(d.id);
    for (const std::string& id : again) report(id);
}

std::optional<Product> StoreSdk::product(const std::string& id) const {
    if (!initialized_) return std::nullopt;
    const ProductDefinition* d = registered(id);
    if (!d) return std::nullopt;
    return describe(*d);
}

std::vector<Product> StoreSdk::products() const {
    std::vector<Product> out;
    if (!initialized_) return out;
    for (const ProductDefinition& d : registered_) out.push_back(describe(d));
    return out;
}

// Joins a definition with the profile and the ownership as they are now. A product the profile
// does not list is unavailable, with no title or price; a listed one with an empty title shows its
// id.
Product StoreSdk::describe(const ProductDefinition& d) const {
    Product p;
    p.id = d.id;
    p.storeSpecificId = d.id;
    p.type = d.type;
    const auto sim = profile_.products.find(d.id);
    p.availableToPurchase = sim != profile_.products.end() && sim->second.available;
    if (sim != profile_.products.end()) {
        p.title = sim->second.title.empty() ? d.id : sim->second.title;
        p.priceString = sim->second.price;
    }
    p.hasReceipt = d.type == ProductType::NonConsumable && owned_.count(d.id) > 0;
    return p;
}

// The pointer leads into registered_ and is valid until initialize replaces that vector; of
// duplicate ids the first wins.
const ProductDefinition* StoreSdk::registered(const std::string& id) const {
    for (const ProductDefinition& d : registered_)
        if (d.id == id) return &d;
    return nullptr;
}

// The order of the checks decides the reason: an owned product requested while another sheet is
// open gives ExistingPurchasePending, not DuplicateTransaction.
void StoreSdk::initiatePurchase(const std::string& productId) {
    record("initiatePurchase", {productId});
    if (!initialized_) return fail(productId, PurchaseFailureReason::PurchasingUnavailable);
    const auto found = product(productId);
    if (!found || !found->availableToPurchase) return fail(productId, PurchaseFailureReason::ProductUnavailable);
    if (sheet_) return fail(productId, PurchaseFailureReason::ExistingPurchasePending);
    if (found->hasReceipt) return fail(productId, PurchaseFailureReason::DuplicateTransaction);
    // at() finds an entry here, because describe calls a product available only when the profile
    // lists it.
    const PurchaseOutcome outcome = profile_.products.at(productId).outcome;
    sheet_ = StoreSheet{productId, found->title, found->priceString, outcome, now_};
    if (outcome == PurchaseOutcome::Ask) return;
    // The simulated person answers once the sheet has been up for the latency.
    later(profile_.purchaseLatencySeconds, [this, productId, outcome] {
        // If answerSheet closed the sheet during the latency, that answer settles the purchase;
        // going on here would settle it twice.
        if (!sheet_ || sheet_->productId != productId) return;
        sheet_.reset();
        settle(productId, outcome == PurchaseOutcome::Buy, outcome);
    });
}

// Closes the sheet at once but settles after the latency: answered at 10.0 with 0.8 seconds, the
// result is due at 10.8. Another purchase may open its sheet meanwhile.
bool StoreSdk::answerSheet(bool buy) {
    if (!sheet_) return false;
    const std::string id = sheet_->productId;
    record("answerSheet", {id, buy ? "buy" : "cancel"});
    sheet_.reset();
    later(profile_.purchaseLatencySeconds,
          [this, id, buy] { settle(id, buy, buy ? PurchaseOutcome::Buy : PurchaseOutcome::Cancel); });
    return true;
}

void StoreSdk::settle(const std::string& productId, bool buy, PurchaseOutcome outcome) {
    const ProductDefinition* d = registered(productId);
    const auto failNow = [&](PurchaseFailureReason reason) {
        if (d && listener_.onPurchaseFailed) listener_.onPurchaseFailed(describe(*d), reason);
    };
    // Tested before buy, because a simulated Fail arrives with buy false and would otherwise be
    // told as UserCancelled.
    if (outcome == PurchaseOutcome::Fail) return failNow(PurchaseFailureReason::PaymentDeclined);
    if (!buy) return failNow(PurchaseFailureReason::UserCancelled);
    // Always one draw per confirmed purchase, so the same seed gives the same failures.
    if (random_.chance(profile_.failureRate)) return failNow(PurchaseFailureReason::PaymentDeclined);
    if (d && d->type == ProductType::NonConsumable) {
        // Ownership is stored before the report, so the product handed to processPurchase already
        // has its receipt.
        owned_.insert(productId);
        saveReceipts();
    }
    report(productId);
}

void StoreSdk::report(const std::string& productId) {
    const ProductDefinition* d = registered(productId);
    if (!d || !listener_.processPurchase) return;
    const PurchaseProcessingResult answer = listener_.processPurchase(describe(*d));
    // Recorded after the callback returns, so calls the listener makes inside it stand earlier in
    // the record.
    record("processPurchase", {productId, answer == PurchaseProcessingResult::Complete ? "Complete" : "Pending"});
    if (answer == PurchaseProcessingResult::Pending) pendingReports_.push_back(productId);
}

// Queued without delay, so the listener hears of it from pump. An unregistered id is reported too,
// as an unavailable consumable carrying that id.
void StoreSdk::fail(const std::string& productId, PurchaseFailureReason reason) {
    later(0.0, [this, productId, reason] {
        if (!listener_.onPurchaseFailed) return;
        const ProductDefinition* d = registered(productId);
        Product p = d ? describe(*d) : Product{productId, productId, ProductType::Consumable, false, "", "", false};
        listener_.onPurchaseFailed(p, reason);
    });
}

void StoreSdk::pump(double nowSeconds) {
    // A listener that calls pump from a callback returns at once instead of starting a nested run.
    if (pumping_ || !std::isfinite(nowSeconds)) return;
    if (!clockStarted_) {
        clockStarted_ = true;
        // Until the first pump, times count from zero. A start queued for 0.5 moves to 100.5 when
        // the clock opens at 100, so its latency still passes.
        queue_.shift(nowSeconds);
        if (sheet_) sheet_->openedAt += nowSeconds;
        now_ = nowSeconds;
    } else {
        // The clock does not run backwards: a reading of 11 after 12 leaves it at 12.
        now_ = std::max(now_, nowSeconds);
    }
    pumping_ = true;
    queue_.runDue(now_);
    pumping_ = false;
}

void StoreSdk::record(std::string name, std::vector<std::string> args) {
    calls_.push_back({std::move(name), std::move(args)});
    while (calls_.size() > kKeptStoreCalls) calls_.pop_front();
}

void StoreSdk::later(double delaySeconds, DueQueue::Action action) { queue_.schedule(now_ + delaySeconds, std::move(action)); }

nlohmann::json StoreSdk::toJson() const {
    nlohmann::json products = nlohmann::json::array();
    for (const ProductDefinition& d : registered_) {
        const Product p = describe(d);
        products.push_back({{"id", p.id}, {"type", productTypeName(p.type)}, {"available", p.availableToPurchase},
                            {"title", p.title}, {"price", p.priceString}, {"owned", p.hasReceipt}});
    }
    nlohmann::json sheet = nullptr;
    if (sheet_)
        sheet = {{"productId", sheet_->productId}, {"title", sheet_->title}, {"price", sheet_->priceString},
                 {"outcome", purchaseOutcomeName(sheet_->outcome)}};
    nlohmann::json calls = nlohmann::json::array();
    for (const StoreCall& c : calls_) calls.push_back({{"name", c.name}, {"args", c.args}});
    // "owned" is the whole receipts set, so it can hold ids that are not registered and so are
    // missing from "products".
    return {{"initialized", initialized_},
            {"initializing", initializing_},
            {"products", products},
            {"owned", std::vector<std::string>(owned_.begin(), owned_.end())},
            {"sheet", sheet},
            {"pendingEvents", queue_.size()},
            {"profile", sdk::toJson(profile_)},
            {"calls", calls}};
}

}  // namespace sdk
