/*
 * Reads store profiles from JSON and writes them back. Text is parsed, then merged field by field
 * onto a copy of a base profile, and the copy is handed back only if nothing was wrong. Each
 * reader adds its messages to one shared error list, so a single load reports all the problems
 * found.
 */
#include "sdk/store/store_profile.h"

#include <fstream>
#include <sstream>

#include "engine/json/outside_json.h"
#include "sdk/mediation/json_fields.h"

namespace sdk {
namespace {

constexpr double kMaxStoreSeconds = 3600.0;

// A missing field and null mean different things: missing keeps the base's failure, while null
// removes it, so a patch can make initialization succeed again. An unknown name or another type
// falls through to the error.
void readInitFailure(JsonFields& fields, StoreProfile& p) {
    const nlohmann::json* v = fields.take("initFailure");
    if (!v) return;
    if (v->is_null()) {
        p.initFailure.reset();
        return;
    }
    if (v->is_string())
        if (const auto reason = initializationFailureReasonFromName(v->get<std::string>())) {
            p.initFailure = *reason;
            return;
        }
    fields.fail("initFailure",
                "must be null, \"PurchasingUnavailable\", \"NoProductsAvailable\" or \"AppNotKnown\", got " +
                    describeJson(*v));
}

// Writes straight into sim, field by field, so fields not named keep their values. After an error
// sim may be half changed, which does no harm because the caller then drops the whole copy.
void readProduct(const nlohmann::json& value, const std::string& path, std::vector<std::string>& errors,
                 ProductSim& sim) {
    JsonFields fields(value, path, errors);
    if (!fields.isObject()) {
        errors.push_back(path + ": must be an object, got " + describeJson(value));
        return;
    }
    fields.text("title", sim.title, true);
    fields.text("price", sim.price, false);
    if (const nlohmann::json* v = fields.take("available")) {
        if (v->is_boolean()) sim.available = v->get<bool>();
        else fields.fail("available", "must be true or false, got " + describeJson(*v));
    }
    if (const nlohmann::json* v = fields.take("outcome")) {
        // A value that is not a string becomes nullopt, so a wrong type and an unknown name share
        // one message.
        const auto outcome = v->is_string() ? purchaseOutcomeFromName(v->get<std::string>()) : std::nullopt;
        if (outcome) sim.outcome = *outcome;
        else fields.fail("outcome", "must be \"ask\", \"buy\", \"cancel\" or \"fail\", got " + describeJson(*v));
    }
    fields.rejectUnknown();
}

}  // namespace

// The result holds either a complete profile or errors. Fields missing from doc keep base's
// values.
StoreProfileResult mergeStoreProfile(const StoreProfile& base, const nlohmann::json& doc) {
    StoreProfileResult result;
    StoreProfile p = base;
    JsonFields fields(doc, "", result.errors);
    if (!fields.isObject()) {
        result.errors.push_back("the store profile must be an object, got " + describeJson(doc));
        return result;
    }
    // The seed passes through a signed copy for the range check, which allows 0 and refuses
    // negative numbers.
    std::int64_t seed = static_cast<std::int64_t>(p.seed);
    fields.integer("seed", seed, 0, std::numeric_limits<std::int64_t>::max());
    p.seed = static_cast<std::uint64_t>(seed);
    fields.number("initLatencySeconds", p.initLatencySeconds, 0.0, kMaxStoreSeconds);
    readInitFailure(fields, p);
    fields.number("purchaseLatencySeconds", p.purchaseLatencySeconds, 0.0, kMaxStoreSeconds);
    fields.number("failureRate", p.failureRate, 0.0, 1.0);
    if (const nlohmann::json* products = fields.take("products")) {
        if (!products->is_object()) {
            fields.fail("products", "must be an object of product ids, got " + describeJson(*products));
        } else {
            for (const auto& [id, value] : products->items()) {
                if (id.empty()) {
                    result.errors.push_back("products: a product id must not be empty");
                    continue;
                }
                // Indexing by id finds the base's product or adds a default one, so products merge
                // one by one: a patch that gives only a price leaves that product's title and
                // outcome alone, and products it does not name stay.
                readProduct(value, "products." + engine::ShownText(id, 80), result.errors, p.products[id]);
            }
        }
    }
    // Has to follow all the reads: no list of known names is passed, so the fields asked for above
    // are what tells known from unknown.
    fields.rejectUnknown();
    if (result.errors.empty()) result.profile = std::move(p);
    return result;
}

// Fields the file leaves out come from base, so the caller decides what they fall back to.
StoreProfileResult loadStoreProfileFile(const std::string& path, const StoreProfile& base) {
    StoreProfileResult result;
    std::ifstream in(path);
    if (!in) {
        result.errors.push_back(path + ": cannot be read");
        return result;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parseStoreProfile(text.str(), path, base);
}

StoreProfileResult parseStoreProfile(std::string_view text, const std::string& where, const StoreProfile& base) {
    StoreProfileResult result;
    const engine::OutsideJson doc = engine::ParseOutsideJson(text);
    if (!doc.ok()) {
        result.errors.push_back(where + ": not valid JSON: " + doc.error);
        return result;
    }
    result = mergeStoreProfile(base, doc.value);
    // Only the merge's messages need the prefix here; the parse error above returns early with its
    // own.
    for (std::string& e : result.errors) e = where + ": " + e;
    return result;
}

// A store without an init failure writes null, which readInitFailure() reads back as no failure.
nlohmann::json toJson(const StoreProfile& p) {
    nlohmann::json products = nlohmann::json::object();
    for (const auto& [id, sim] : p.products)
        products[id] = {{"title", sim.title}, {"price", sim.price}, {"available", sim.available},
                        {"outcome", purchaseOutcomeName(sim.outcome)}};
    return {{"seed", p.seed},
            {"initLatencySeconds", p.initLatencySeconds},
            {"initFailure", p.initFailure ? nlohmann::json(initializationFailureReasonName(*p.initFailure)) : nlohmann::json()},
            {"purchaseLatencySeconds", p.purchaseLatencySeconds},
            {"failureRate", p.failureRate},
            {"products", products}};
}

}  // namespace sdk
