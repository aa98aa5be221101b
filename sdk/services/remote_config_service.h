#pragma once
// Our stand-in for a remote-configuration service: a dependency check, local defaults, a fetch
// with a cache lifetime, activation and the values by key, each answered later on the main
// loop. What the "server" holds and how the fetch ends come from a simulation profile.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/mediation/due_queue.h"

namespace sdk {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing };
const char* dependencyStatusName(DependencyStatus status);

// One value as the service hands it out: text, readable as a number or a boolean.
struct RemoteValue {
    std::string text;

    double asNumber() const;  // 0 when the text is not a number
    int asInt() const;        // asNumber() cut to a whole number, held to the range of int
    bool asBool() const;      // "true", "1", "yes", "on" (any case) are true
};

using RemoteValues = std::vector<std::pair<std::string, RemoteValue>>;

enum class FetchOutcome { Success, Error, Throttled, Pending, Cancelled };
const char* fetchOutcomeName(FetchOutcome outcome);

struct RemoteConfigProfile {
    DependencyStatus dependencies = DependencyStatus::Available;
    double latencySeconds = 0.8;
    FetchOutcome fetchOutcome = FetchOutcome::Success;
    double throttleSeconds = 3600.0;
    RemoteValues values;  // in the order the service lists them
};

// Applies the fields doc names onto base; any unknown field or bad value is an error and then
// nothing is returned. Values may be texts, numbers, booleans or JSON (kept as its text).
struct RemoteConfigProfileResult {
    std::optional<RemoteConfigProfile> profile;
    std::vector<std::string> errors;
};
RemoteConfigProfileResult mergeRemoteConfigProfile(const RemoteConfigProfile& base, const nlohmann::ordered_json& doc);
RemoteConfigProfileResult loadRemoteConfigProfileFile(const std::string& path);
// Every message starts with where (the file's path).
RemoteConfigProfileResult parseRemoteConfigProfile(std::string_view text, const std::string& where);
nlohmann::ordered_json toJson(const RemoteConfigProfile& profile);

// How a fetch task ended, and the last-fetch information the service keeps.
enum class TaskState { Completed, Faulted, Cancelled };
enum class LastFetchStatus { NoFetchYet, Success, Failure, Pending };
enum class FetchFailureReason { None, Error, Throttled };

struct LastFetchInfo {
    LastFetchStatus status = LastFetchStatus::NoFetchYet;
    FetchFailureReason reason = FetchFailureReason::None;
    double fetchTime = 0.0;        // when the last fetch ended
    double throttledEndTime = 0.0; // when a throttled service takes requests again
};

class RemoteConfigService {
public:
    std::vector<std::string> applyProfile(const nlohmann::ordered_json& patch);
    std::vector<std::string> loadProfileFile(const std::string& path);
    const RemoteConfigProfile& profile() const { return profile_; }

    void checkAndFixDependencies(std::function<void(DependencyStatus)> answer);
    void setDefaults(RemoteValues defaults);
    void fetch(double cacheExpirationSeconds, std::function<void(TaskState)> answer);
    void activate(std::function<void(bool changed)> answer);
    const LastFetchInfo& lastFetchInfo() const { return info_; }

    // Every value: the fetched ones in the service's order, then defaults that nothing fetched
    // has replaced.
    RemoteValues allValues() const;
    std::optional<RemoteValue> value(const std::string& key) const;

    void pump(double nowSeconds);
    double now() const { return now_; }
    std::vector<std::string> calls() const { return calls_; }
    nlohmann::ordered_json toJson() const;

private:
    void later(double delay, DueQueue::Action action);
    void record(std::string call);

    RemoteConfigProfile profile_;
    DueQueue queue_;
    double now_ = 0.0;
    RemoteValues defaults_;
    RemoteValues fetched_;
    RemoteValues active_;
    LastFetchInfo info_;
    std::vector<std::string> calls_;
};

}  // namespace sdk
