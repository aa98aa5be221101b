/*
 * Turns profile JSON into a checked RemoteConfigProfile and plays a service's answers from it. A
 * request queues a closure, and pump() moves now_ forward and runs what is due, so answers need
 * pump() to be called. Values move in stages: a successful fetch replaces fetched_, activate()
 * copies fetched_ to active_, and readers put defaults_ behind them. A new profile is built apart
 * from the current one and swapped in only when it has no errors. Queued closures hold this, so
 * the service must stay at its address while any are waiting.
 */
#include "sdk/services/remote_config_service.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/json/outside_json.h"
#include "engine/log/log.h"

namespace sdk {
namespace {

constexpr const char* kRemoteConfigLog = "remote config: ";
// The message in readNumber() spells this limit out as 86400, so the two change together.
constexpr double kMaxConfigSeconds = 3600.0 * 24.0;
constexpr std::size_t kKeptConfigCalls = 500;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Used in both directions: readName() accepts exactly these spellings and toJson() writes them, so
// a written profile can be read back.
const std::pair<DependencyStatus, const char*> kDependencyNames[] = {
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
};

const std::pair<FetchOutcome, const char*> kOutcomeNames[] = {
    {FetchOutcome::Success, "success"},     {FetchOutcome::Error, "error"},
    {FetchOutcome::Throttled, "throttled"}, {FetchOutcome::Pending, "pending"},
    {FetchOutcome::Cancelled, "cancelled"},
};

// Messages name keys and values that came from outside: clipped.
std::string shownValue(const nlohmann::ordered_json& v) { return engine::ShownJson(nlohmann::json(v), 80); }
std::string shownKey(const std::string& key) { return engine::ShownText(key, 80); }

// A value of the profile as the service would hand it out.
std::optional<std::string> valueText(const nlohmann::ordered_json& v) {
    // A text is taken as it is, because dump() would put quotes around it. So "on" stays on, 5
    // becomes 5 and {"a":1} becomes its JSON text.
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    if (v.is_number()) return v.dump();
    if (v.is_object() || v.is_array()) return v.dump();
    // Only null gets here among the values JSON text can hold; readValues() reports it as an
    // error.
    return std::nullopt;
}

// Replaces the whole list instead of merging by key: a patch with values {"a":1} drops each other
// key, and an empty object clears the list. Bad entries are skipped so that one pass reports them
// all; the caller then discards the profile because of the errors.
void readValues(const nlohmann::ordered_json& doc, RemoteValues& out, std::vector<std::string>& errors) {
    if (!doc.is_object()) {
        errors.push_back("values: must be an object of key: value");
        return;
    }
    RemoteValues values;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key().empty()) {
            errors.push_back("values: a key must not be empty");
            continue;
        }
        const auto text = valueText(it.value());
        if (!text) {
            errors.push_back("values." + shownKey(it.key()) + ": must be a text, number, boolean or JSON object, got null");
            continue;
        }
        values.emplace_back(it.key(), RemoteValue{*text});
    }
    out = std::move(values);
}

// A missing key leaves out untouched, which is how a patch keeps the base's value. Both ends of
// the range are allowed. The finite test is needed on its own because NaN would pass both
// comparisons.
void readNumber(const nlohmann::ordered_json& doc, const char* key, double& out, std::vector<std::string>& errors) {
    if (!doc.contains(key)) return;
    const auto& v = doc[key];
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0.0 || v.get<double>() > kMaxConfigSeconds) {
        errors.push_back(std::string(key) + ": must be a number of seconds from 0 to 86400, got " + shownValue(v));
        return;
    }
    out = v.get<double>();
}

// Looks for an exact, case-sensitive match. The names passed on the way are gathered in allowed,
// so when nothing matches the list is complete for the message. A missing key leaves out as it
// was.
template <typename E, std::size_t N>
void readName(const nlohmann::ordered_json& doc, const char* key, const std::pair<E, const char*> (&table)[N], E& out,
              std::vector<std::string>& errors) {
    if (!doc.contains(key)) return;
    const auto& v = doc[key];
    std::string allowed;
    for (const auto& [value, name] : table) {
        // The type test comes first because get<std::string>() throws on a value that is not a
        // string.
        if (v.is_string() && v.get<std::string>() == name) {
            out = value;
            return;
        }
        allowed += (allowed.empty() ? "" : ", ") + std::string(name);
    }
    errors.push_back(std::string(key) + ": must be one of " + allowed + ", got " + shownValue(v));
}

template <typename E, std::size_t N>
const char* configNameIn(const std::pair<E, const char*> (&table)[N], E value) {
    for (const auto& [v, name] : table)
        if (v == value) return name;
    return "unknown";
}

// Entries already in into win and keep their places; only new keys are appended, in from's order.
// With a=1 in into and a=9, b=2 in from, the result is a=1, b=2.
void merge(RemoteValues& into, const RemoteValues& from) {
    for (const auto& entry : from) {
        const auto it = std::find_if(into.begin(), into.end(), [&](const auto& e) { return e.first == entry.first; });
        if (it == into.end()) into.push_back(entry);
    }
}

}  // namespace

const char* dependencyStatusName(DependencyStatus status) { return configNameIn(kDependencyNames, status); }
const char* fetchOutcomeName(FetchOutcome outcome) { return configNameIn(kOutcomeNames, outcome); }

// Leading whitespace is skipped by hand because from_chars does not accept it. Text with no number
// at its start, a value out of range such as 1e999, and inf or nan all give 0. A leading plus sign
// is not accepted either, so +5 gives 0.
double RemoteValue::asNumber() const {
    double out = 0.0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(*begin))) ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && std::isfinite(out) ? out : 0.0;
}

int RemoteValue::asInt() const {
    // Converting a double beyond int's range is undefined; a served 1e300 must not be.
    const double n = std::trunc(asNumber());
    // Both limits are tested before the cast, so the cast only sees values int can hold.
    // Truncation goes toward zero: 2.9 gives 2, -2.9 gives -2, and 1e300 gives the largest int.
    if (n <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (n >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(n);
}

// The whole text must match: an empty text, "2" or " true" with its leading space is false,
// although asNumber() would skip that space.
bool RemoteValue::asBool() const {
    const std::string t = lower(text);
    return t == "true" || t == "1" || t == "yes" || t == "on";
}

// Works on a copy of base and checks every field before deciding, so the caller gets all the
// problems at once. The result holds either a profile or errors, not both. An empty object is
// valid and returns base unchanged.
RemoteConfigProfileResult mergeRemoteConfigProfile(const RemoteConfigProfile& base, const nlohmann::ordered_json& doc) {
    RemoteConfigProfileResult result;
    if (!doc.is_object()) {
        result.errors.push_back("a remote-config profile must be a JSON object");
        return result;
    }
    RemoteConfigProfile p = base;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        // A field read below must also be named here, or a document that uses it is refused as
        // having an unknown field.
        static const char* known[] = {"dependencies", "latencySeconds", "fetchOutcome", "throttleSeconds", "values"};
        if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }))
            result.errors.push_back(shownKey(it.key()) + ": unknown field");
    }
    readName(doc, "dependencies", kDependencyNames, p.dependencies, result.errors);
    readNumber(doc, "latencySeconds", p.latencySeconds, result.errors);
    readName(doc, "fetchOutcome", kOutcomeNames, p.fetchOutcome, result.errors);
    readNumber(doc, "throttleSeconds", p.throttleSeconds, result.errors);
    if (doc.contains("values")) readValues(doc["values"], p.values, result.errors);
    if (result.errors.empty()) result.profile = std::move(p);
    return result;
}

RemoteConfigProfileResult loadRemoteConfigProfileFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return {std::nullopt, {path + ": cannot be opened"}};
    std::stringstream text;
    text << in.rdbuf();
    return parseRemoteConfigProfile(text.str(), path);
}

// Starts from a default profile, not from the one in use, so fields the file leaves out go back to
// their defaults. A file with only latencySeconds ends up with throttleSeconds 3600 and no values.
// applyProfile() differs by patching the current profile.
RemoteConfigProfileResult parseRemoteConfigProfile(std::string_view text, const std::string& where) {
    const engine::OutsideOrderedJson doc = engine::ParseOutsideOrderedJson(text);
    if (!doc.ok()) return {std::nullopt, {where + ": not valid JSON: " + doc.error}};
    RemoteConfigProfileResult result = mergeRemoteConfigProfile(RemoteConfigProfile(), doc.value);
    for (std::string& e : result.errors) e = where + ": " + e;
    return result;
}

// Values are written as texts whatever type they were read from: a 5 in the file comes out as "5",
// which reads back to the same RemoteValue.
nlohmann::ordered_json toJson(const RemoteConfigProfile& p) {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [key, value] : p.values) values[key] = value.text;
    return {{"dependencies", dependencyStatusName(p.dependencies)},
            {"latencySeconds", p.latencySeconds},
            {"fetchOutcome", fetchOutcomeName(p.fetchOutcome)},
            {"throttleSeconds", p.throttleSeconds},
            {"values", values}};
}

// Merges patch onto the current profile. On any error profile_ stays as it was and the messages
// are returned; an empty result means success. Requests already queued keep the settings they were
// made with.
std::vector<std::string> RemoteConfigService::applyProfile(const nlohmann::ordered_json& patch) {
    record("applyProfile");
    RemoteConfigProfileResult result = mergeRemoteConfigProfile(profile_, patch);
    if (!result.profile) {
        for (const std::string& e : result.errors) engine::Log::warning(std::string(kRemoteConfigLog) + "profile not applied: " + e);
        return result.errors;
    }
    profile_ = std::move(*result.profile);
    return {};
}

// A good file replaces the whole profile, including earlier patches; a bad one changes nothing.
std::vector<std::string> RemoteConfigService::loadProfileFile(const std::string& path) {
    record("loadProfileFile " + path);
    RemoteConfigProfileResult result = loadRemoteConfigProfileFile(path);
    if (!result.profile) {
        for (const std::string& e : result.errors) engine::Log::error(std::string(kRemoteConfigLog) + "profile not applied: " + e);
        return result.errors;
    }
    profile_ = std::move(*result.profile);
    engine::Log::info(std::string(kRemoteConfigLog) + "simulation profile loaded from " + path);
    return {};
}

// The status is read now and not when the answer is due, so a later profile change does not affect
// it. The wait is a quarter of the latency: 0.2 seconds for the default 0.8.
void RemoteConfigService::checkAndFixDependencies(std::function<void(DependencyStatus)> answer) {
    record("checkAndFixDependencies");
    const DependencyStatus status = profile_.dependencies;
    later(profile_.latencySeconds * 0.25, [answer = std::move(answer), status] {
        if (answer) answer(status);
    });
}

// Adds to the defaults of earlier calls. A known key gets the new value but keeps its place, a new
// key goes to the end, and when a key comes twice in one call the later value wins.
void RemoteConfigService::setDefaults(RemoteValues defaults) {
    record("setDefaults");
    for (auto& entry : defaults) {
        const auto it =
            std::find_if(defaults_.begin(), defaults_.end(), [&](const auto& e) { return e.first == entry.first; });
        if (it != defaults_.end()) {
            it->second = std::move(entry.second);
        } else {
            defaults_.push_back(std::move(entry));
        }
    }
}

// The outcome, values and throttle time are copied at the call, so changing the profile while the
// fetch is under way only affects later fetches.
void RemoteConfigService::fetch(double cacheExpirationSeconds, std::function<void(TaskState)> answer) {
    record("fetch " + std::to_string(static_cast<long long>(cacheExpirationSeconds)));
    const FetchOutcome outcome = profile_.fetchOutcome;
    const RemoteValues served = profile_.values;
    const double throttle = profile_.throttleSeconds;
    if (outcome == FetchOutcome::Pending) {
        // The request never comes back in this run; the information says so.
        info_.status = LastFetchStatus::Pending;
        // Nothing is queued, so answer is never called. The failure reason and fetchTime still
        // tell of the fetch before this one.
        return;
    }
    later(profile_.latencySeconds, [this, answer = std::move(answer), outcome, served, throttle] {
        // This is the time of the pump() that ran the answer, not the exact due time: a fetch made
        // at 0 with latency 0.8, pumped at 0.5 and then at 1.0, records 1.0.
        info_.fetchTime = now_;
        TaskState state = TaskState::Completed;
        switch (outcome) {
            case FetchOutcome::Success:
                // Replaces the earlier fetch as a whole, so keys no longer served disappear. The
                // other outcomes leave fetched_ alone, and values fetched before stay readable.
                fetched_ = served;
                info_.status = LastFetchStatus::Success;
                info_.reason = FetchFailureReason::None;
                break;
            case FetchOutcome::Error:
                info_.status = LastFetchStatus::Failure;
                info_.reason = FetchFailureReason::Error;
                state = TaskState::Faulted;
                break;
            case FetchOutcome::Throttled:
                info_.status = LastFetchStatus::Failure;
                info_.reason = FetchFailureReason::Throttled;
                // Counted from the answer, not from the request: answered at 10 with a throttle of
                // 3600, it ends at 3610.
                info_.throttledEndTime = now_ + throttle;
                state = TaskState::Faulted;
                break;
            case FetchOutcome::Cancelled:
                // Status and reason keep what the fetch before left there; only fetchTime has
                // moved.
                state = TaskState::Cancelled;
                break;
            // Handled by the early return above; listed so that the switch covers each outcome.
            case FetchOutcome::Pending: break;
        }
        engine::Log::info(std::string(kRemoteConfigLog) + "fetch answered: " + fetchOutcomeName(outcome));
        // Called last, so that the callback finds lastFetchInfo() and the fetched values already
        // up to date.
        if (answer) answer(state);
    });
}

void RemoteConfigService::activate(std::function<void(bool)> answer) {
    record("activate");
    later(0.0, [this, answer = std::move(answer)] {
        // Must be worked out before the assignment below, which makes both lists equal. The size
        // test comes first because this form of std::equal reads as many entries from fetched_ as
        // active_ has. Order counts: the same pairs in another order are a change.
        const bool changed = active_.size() != fetched_.size() ||
                             !std::equal(active_.begin(), active_.end(), fetched_.begin(),
                                         [](const auto& a, const auto& b) { return a.first == b.first && a.second.text == b.second.text; });
        active_ = fetched_;
        if (answer) answer(changed);
    });
}

// Fetched values show here as soon as the fetch succeeds, before activate(). active_ is used only
// when fetched_ is empty, for example after a fetch that served no values and has not been
// activated yet.
RemoteValues RemoteConfigService::allValues() const {
    RemoteValues out = fetched_.empty() ? active_ : fetched_;
    merge(out, defaults_);
    return out;
}

// Builds the merged list for each lookup, so a caller that needs many keys does better with one
// allValues(). The value is returned as a copy, since the list ends with the loop.
std::optional<RemoteValue> RemoteConfigService::value(const std::string& key) const {
    for (const auto& [k, v] : allValues())
        if (k == key) return v;
    return std::nullopt;
}

// The clock never runs backwards: after 5, a pump at 3 still runs with 5. Infinity has to be
// refused, because std::max would keep it for good and no later time could replace it.
void RemoteConfigService::pump(double nowSeconds) {
    if (!std::isfinite(nowSeconds)) return;
    now_ = std::max(now_, nowSeconds);
    queue_.runDue(now_);
}

// The delay counts from the last pump(), not from the moment of the call, because now_ only moves
// there.
void RemoteConfigService::later(double delay, DueQueue::Action action) { queue_.schedule(now_ + delay, std::move(action)); }

void RemoteConfigService::record(std::string call) {
    calls_.push_back(std::move(call));
    // Call number 501 pushes out the oldest, which keeps the log bounded over a long run.
    if (calls_.size() > kKeptConfigCalls) calls_.erase(calls_.begin());
}

nlohmann::ordered_json RemoteConfigService::toJson() const {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [key, value] : allValues()) values[key] = value.text;
    // Both tables are indexed by the enum's number, so their order must follow LastFetchStatus and
    // FetchFailureReason; a new enumerator needs its name at the same position.
    static const char* statusNames[] = {"no_fetch_yet", "success", "failure", "pending"};
    static const char* reasonNames[] = {"none", "error", "throttled"};
    // The sdk:: is needed because this member function hides the free toJson() of the same name.
    return {{"profile", sdk::toJson(profile_)},
            {"lastFetch", {{"status", statusNames[static_cast<int>(info_.status)]},
                           {"reason", reasonNames[static_cast<int>(info_.reason)]},
                           {"fetchTime", info_.fetchTime},
                           {"throttledEndTime", info_.throttledEndTime}}},
            {"values", values},
            {"pending", queue_.size()},
            {"calls", calls_}};
}

}  // namespace sdk
