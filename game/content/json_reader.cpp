/*
 * Checks JSON values against the shape, type and range a caller expects, and turns each mismatch
 * into a message with its place. The checks on single values return nullopt after a complaint,
 * while object and array return false, so a caller can go on to the next value and gather more
 * complaints. The place is passed in as a string and grows through memberPlace and elementPlace as
 * a caller goes deeper. Unknown keys and names go through closestKey, which may add a suggestion
 * to the message. Complaints end up in two lists that belong to the caller and are only appended
 * to here.
 */
#include "game/content/json_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "game/content/content_error.h"

namespace game::content {
namespace {

// A JSON pointer uses '/' between tokens and '~' as its escape, so both must be replaced inside a
// key: "a/b~c" becomes "a~1b~0c". Working in a single pass keeps the '~' of a fresh "~1" from
// being escaped again.
std::string escapePointerToken(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for bytes outside ASCII.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Edits between two words, a swap of two neighbouring letters counting as one.
std::size_t editDistance(std::string_view a, std::string_view b) {
    // d[i][j] is the number of edits between the first i letters of a and the first j of b. Row
    // and column 0 stand for an empty word, where the only way is to add or drop every letter.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // The swap looks two rows and columns back, hence i and j above 1. "hieght" against
            // "height" costs 1 this way instead of 2 for two replaced letters.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

bool contains(const KeyList& keys, std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

// From "" the key "items" gives "/items", and elementPlace then makes "/items/2" of index 2. Keys
// are escaped here, so callers pass them as they are in the document.
std::string memberPlace(const std::string& place, std::string_view key) {
    return place + "/" + escapePointerToken(key);
}

std::string elementPlace(const std::string& place, std::size_t index) {
    return place + "/" + std::to_string(index);
}

std::string describeValue(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "the number " + value.dump();
        case Json::value_t::string: {
            std::string text = value.get<std::string>();
            // 37 bytes and three dots make 40, so a shortened text is no longer than the longest
            // one shown in full.
            if (text.size() > 40) text = text.substr(0, 37) + "...";
            return "the text \"" + text + "\"";
        }
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        default: return "a value of an unknown type";
    }
}

// The result views the characters behind the candidate, not a copy, so those must outlive it. With
// no candidates there is no result.
std::optional<std::string_view> closestKey(std::string_view key, const KeyList& candidates) {
    std::optional<std::string_view> best;
    std::size_t bestDistance = 0;
    const std::string lowerKey = lowered(key);
    for (auto candidate : candidates) {
        // A match but for case wins at once, even over a nearer-looking candidate met before it.
        // Without this "ROTATION" would be eight edits away from "rotation", because editDistance
        // tells case apart.
        if (lowered(candidate) == lowerKey) return candidate;
        std::size_t distance = editDistance(key, candidate);
        // Strictly less, so of two equally close candidates the one listed first is kept.
        if (!best || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    // Two slips in a long word, one in a short one; beyond that it is another word.
    const std::size_t limit = key.size() > 5 ? 2 : 1;
    if (best && bestDistance <= limit) return best;
    return std::nullopt;
}

// Three names give "a", "b" or "c", two give "a" or "b", and an empty list gives an empty text.
std::string quotedList(const KeyList& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += i + 1 == names.size() ? " or " : ", ";
        out += '"';
        out += names[i];
        out += '"';
    }
    return out;
}

// The two lists are held by reference and must outlive the reader. errorCount() gives the size of
// the whole list, including entries that were there before this reader, so compare counts before
// and after to see whether a step failed.
JsonReader::JsonReader(std::string file, std::vector<ContentError>& errors,
                       std::vector<ContentError>& warnings)
    : file_(std::move(file)), errors_(errors), warnings_(warnings) {}

// The whole document has the empty pointer, which would leave a blank in a message, so it is
// written as "/".
void JsonReader::fail(const std::string& place, std::string problem) {
    errors_.push_back({file_, place.empty() ? "/" : place, std::move(problem)});
}

void JsonReader::warn(const std::string& place, std::string problem) {
    warnings_.push_back({file_, place.empty() ? "/" : place, std::move(problem)});
}

// Goes on after a bad key, so unknown and missing keys are all reported in one call. An unknown
// key is reported at its own place, a missing one at the object's, as it has none. Every key of
// `required` must also be in `allowed`, or its presence would be a complaint.
bool JsonReader::object(const Json& value, const std::string& place, const KeyList& allowed,
                        const KeyList& required, std::string_view what,
                        const KeyList& elsewhere) {
    if (!value.is_object()) {
        fail(place, "expected an object, got " + describeValue(value));
        return false;
    }
    bool good = true;
    for (const auto& [key, member] : value.items()) {
        if (contains(allowed, key)) continue;
        good = false;
        std::string problem = "unknown key \"" + key + "\"";
        // Asked before the spelling guess: a correct key of another record must not be called a
        // slip of one allowed here.
        if (contains(elsewhere, key)) {
            problem = "\"" + key + "\" does not belong here";
            if (!what.empty()) problem += " (on " + std::string(what) + ")";
        } else if (auto near = closestKey(key, allowed)) {
            problem += " (did you mean \"" + std::string(*near) + "\"?)";
        }
        problem += "; allowed: " + quotedList(allowed);
        fail(memberPlace(place, key), problem);
    }
    for (auto key : required) {
        if (!value.contains(std::string(key))) {
            good = false;
            std::string problem = "missing required key \"" + std::string(key) + "\"";
            if (!what.empty()) problem += " of " + std::string(what);
            fail(place, problem);
        }
    }
    return good;
}

bool JsonReader::array(const Json& value, const std::string& place, std::size_t minSize,
                       std::size_t maxSize) {
    if (!value.is_array()) {
        fail(place, "expected an array, got " + describeValue(value));
        return false;
    }
    if (value.size() < minSize || value.size() > maxSize) {
        std::ostringstream problem;
        problem << "has " << value.size() << " entries; expected ";
        if (minSize == maxSize) {
            // Equal bounds mean a fixed size, and the largest size_t as maxSize means no upper
            // limit; the message leaves that number out.
            problem << "exactly " << minSize;
        } else if (maxSize == static_cast<std::size_t>(-1)) {
            problem << "at least " << minSize;
        } else {
            problem << "between " << minSize << " and " << maxSize;
        }
        fail(place, problem.str());
        return false;
    }
    return true;
}

std::optional<double> JsonReader::number(const Json& value, const std::string& place, double lo,
                                         double hi) {
    // Whole numbers pass as well, since is_number covers integers and floats alike. Both bounds
    // are inclusive.
    if (!value.is_number()) {
        fail(place, "expected a number, got " + describeValue(value));
        return std::nullopt;
    }
    const double v = value.get<double>();
    // NaN compares false with both bounds and would slip through without the isfinite test.
    if (!std::isfinite(v) || v < lo || v > hi) {
        fail(place, formatNumber(v) + " is out of range: must be between " + formatNumber(lo) +
                        " and " + formatNumber(hi));
        return std::nullopt;
    }
    return v;
}

std::optional<int> JsonReader::integer(const Json& value, const std::string& place, int lo,
                                       int hi) {
    // The stored type decides, not the value: 3.0 is a float to the JSON library and is refused.
    if (!value.is_number_integer()) {
        fail(place, "expected a whole number, got " + describeValue(value));
        return std::nullopt;
    }
    const auto v = value.get<long long>();
    // Compared before the cast to int, so 3000000000 is reported as out of range instead of being
    // narrowed.
    if (v < lo || v > hi) {
        fail(place, std::to_string(v) + " is out of range: must be between " + std::to_string(lo) +
                        " and " + std::to_string(hi));
        return std::nullopt;
    }
    return static_cast<int>(v);
}

std::optional<bool> JsonReader::boolean(const Json& value, const std::string& place) {
    if (!value.is_boolean()) {
        fail(place, "expected true or false, got " + describeValue(value));
        return std::nullopt;
    }
    return value.get<bool>();
}

std::optional<std::string> JsonReader::text(const Json& value, const std::string& place) {
    if (!value.is_string()) {
        fail(place, "expected a text, got " + describeValue(value));
        return std::nullopt;
    }
    return value.get<std::string>();
}

std::optional<Vec3> JsonReader::vec3(const Json& value, const std::string& place, double lo,
                                     double hi) {
    if (!value.is_array() || value.size() != 3) {
        fail(place, "expected an array of 3 numbers [x, y, z], got " +
                        (value.is_array() ? "an array of " + std::to_string(value.size())
                                          : describeValue(value)));
        return std::nullopt;
    }
    Vec3 out;
    float* parts[3] = {&out.x, &out.y, &out.z};
    bool good = true;
    // All three parts are read even after a bad one, so each gets its own complaint at places such
    // as "/position/1".
    for (std::size_t i = 0; i < 3; ++i) {
        auto v = number(value[i], elementPlace(place, i), lo, hi);
        if (v) {
            *parts[i] = static_cast<float>(*v);
        } else {
            good = false;
        }
    }
    if (!good) return std::nullopt;
    return out;
}

// The match is exact, case included; a near miss only earns a suggestion. Since the result is an
// index, the order of `names` must agree with what the caller maps it to.
std::optional<std::size_t> JsonReader::choice(const Json& value, const std::string& place,
                                              const KeyList& names) {
    auto t = text(value, place);
    if (!t) return std::nullopt;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == *t) return i;
    }
    std::string problem = "\"" + *t + "\" is not one of " + quotedList(names);
    if (auto near = closestKey(*t, names)) {
        problem += " (did you mean \"" + std::string(*near) + "\"?)";
    }
    fail(place, problem);
    return std::nullopt;
}

// Only an absent key yields the fallback, which isn't checked against lo and hi. A key that is
// present with null draws a complaint. On a value that isn't an object, find() also reports
// absence, so check with object() first.
std::optional<double> JsonReader::numberOr(const Json& object, const std::string& place,
                                           std::string_view key, double lo, double hi,
                                           double fallback) {
    auto it = object.find(std::string(key));
    if (it == object.end()) return fallback;
    return number(*it, memberPlace(place, key), lo, hi);
}

std::optional<int> JsonReader::integerOr(const Json& object, const std::string& place,
                                         std::string_view key, int lo, int hi, int fallback) {
    auto it = object.find(std::string(key));
    if (it == object.end()) return fallback;
    return integer(*it, memberPlace(place, key), lo, hi);
}

std::optional<bool> JsonReader::booleanOr(const Json& object, const std::string& place,
                                          std::string_view key, bool fallback) {
    auto it = object.find(std::string(key));
    if (it == object.end()) return fallback;
    return boolean(*it, memberPlace(place, key));
}

}  // namespace game::content
