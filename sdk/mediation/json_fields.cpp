/*
 * Reads and checks the fields of one JSON object, adding a message to the caller's list for each
 * problem instead of throwing. Readers fetch their value through take, which also notes the key as
 * read; rejectUnknown later compares those notes with the keys present. The reader holds
 * references to the value and the list, so both must outlive it.
 */
#include "sdk/mediation/json_fields.h"
#include "engine/json/outside_json.h"

#include <cmath>
#include <sstream>

namespace sdk {

// Stream formatting drops trailing zeros and keeps six significant digits: 0.5 reads "0.5", where
// std::to_string would give "0.500000".
std::string describeNumber(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string describeJson(const nlohmann::json& value) {
    if (value.is_number_float()) return describeNumber(value.get<double>());
    return engine::ShownJson(value, 80);
}

// A value that is not an object is reported once, here; the other methods then return quietly, so
// its fields do not add a "missing" message each.
JsonFields::JsonFields(const nlohmann::json& value, std::string path, std::vector<std::string>& errors)
    : value_(value), path_(std::move(path)), errors_(errors) {
    if (!value_.is_object()) {
        errors_.push_back((path_.empty() ? std::string("document") : path_) +
                          ": must be a JSON object, got " + describeJson(value_));
    }
}

// Does not mark the key as read, so a key that is only tested this way is still reported by
// rejectUnknown.
bool JsonFields::has(std::string_view key) const {
    return value_.is_object() && value_.contains(key);
}

std::string JsonFields::pathOf(std::string_view key) const {
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

void JsonFields::fail(std::string_view key, std::string_view what) {
    errors_.push_back(pathOf(key) + ": " + std::string(what));
}

void JsonFields::require(std::initializer_list<const char*> keys) {
    if (!value_.is_object()) return;
    for (const char* key : keys) {
        if (!value_.contains(key)) fail(key, "missing");
    }
}

// The pointer leads into the document itself and is valid only while that stays unchanged. The key
// counts as read even if its value turns out bad, which spares it a second message as unknown.
const nlohmann::json* JsonFields::take(const char* key) {
    if (!value_.is_object()) return nullptr;
    const auto it = value_.find(key);
    if (it == value_.end()) return nullptr;
    read_.insert(key);
    return &*it;
}

void JsonFields::number(const char* key, double& out, double min, double max) {
    const nlohmann::json* v = take(key);
    if (!v) return;
    // An infinite max means there is no upper limit, so the message names only the minimum.
    const std::string range = std::isinf(max)
                                  ? "a number of at least " + describeNumber(min)
                                  : "a number from " + describeNumber(min) + " to " + describeNumber(max);
    if (!v->is_number()) {
        fail(key, "must be " + range + ", got " + describeJson(*v));
        return;
    }
    const double d = v->get<double>();
    // NaN would pass both range comparisons, as each is false for it, so finiteness is tested
    // separately.
    if (!std::isfinite(d) || d < min || d > max) {
        fail(key, "must be " + range + ", got " + describeJson(*v));
        return;
    }
    out = d;
}

void JsonFields::integer(const char* key, std::int64_t& out, std::int64_t min, std::int64_t max) {
    const nlohmann::json* v = take(key);
    if (!v) return;
    const std::string range = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    // A number written with a fraction is refused even when whole: 3 passes, 3.0 does not.
    if (!v->is_number_integer()) {
        fail(key, "must be " + range + ", got " + describeJson(*v));
        return;
    }
    // Unsigned values above the signed range cannot be in range either.
    if (v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(max)) {
        fail(key, "must be " + range + ", got " + describeJson(*v));
        return;
    }
    // Read as signed only after the check above, since a huge unsigned value could wrap to a
    // negative one: 18446744073709551615 would become -1.
    const std::int64_t i = v->get<std::int64_t>();
    if (i < min || i > max) {
        fail(key, "must be " + range + ", got " + describeJson(*v));
        return;
    }
    out = i;
}

void JsonFields::text(const char* key, std::string& out, bool mayBeEmpty) {
    const nlohmann::json* v = take(key);
    if (!v) return;
    if (!v->is_string()) {
        fail(key, std::string("must be a ") + (mayBeEmpty ? "text" : "non-empty text") + ", got " +
                      describeJson(*v));
        return;
    }
    // Copied to a local first, so a refused empty text leaves out with its earlier value.
    std::string s = v->get<std::string>();
    if (!mayBeEmpty && s.empty()) {
        fail(key, "must not be empty");
        return;
    }
    out = std::move(s);
}

// Call it after the last reader, as any key not taken by then is reported.
void JsonFields::rejectUnknown() {
    if (!value_.is_object()) return;
    for (const auto& [key, value] : value_.items()) {
        // The key comes from outside: shown clipped.
        if (!read_.contains(key)) fail(engine::ShownText(key, 80), "unknown field");
    }
}

}  // namespace sdk
