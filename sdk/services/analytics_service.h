#pragma once
// Our stand-in for the two analytics back ends (the engine's custom events and the analytics
// service with typed parameters). Every event is written, with its parameters and time, as
// one JSON line into a file in the data folder, and the last ones are kept for inspection.
// Nothing leaves the machine.
#include <deque>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sdk {

enum class AnalyticsBackEnd { EngineAnalytics, AnalyticsService };
const char* analyticsBackEndName(AnalyticsBackEnd backEnd);

struct AnalyticsEvent {
    double time = 0.0;
    AnalyticsBackEnd backEnd = AnalyticsBackEnd::AnalyticsService;
    std::string name;
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();

    nlohmann::ordered_json toJson() const;
};

struct AnalyticsProfile {
    // The analytics service refuses every event (it throws, as the real one can).
    bool serviceFailing = false;
    int keep = 200;  // events kept in memory
};

class AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // dataDir empty: events are kept in memory only.
    void open(const std::string& dataDir);
    const std::string& filePath() const { return path_; }
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }

    std::vector<std::string> applyProfile(const nlohmann::json& patch);
    std::vector<std::string> loadProfileFile(const std::string& path);
    // A whole profile file's text; every message starts with where.
    std::vector<std::string> applyProfileText(std::string_view text, const std::string& where);
    const AnalyticsProfile& profile() const { return profile_; }

    // The engine analytics: an event with a dictionary of values.
    void customEvent(const std::string& name, nlohmann::ordered_json values = nlohmann::ordered_json::object());
    // The analytics service: throws std::runtime_error while the profile makes it fail.
    void logEvent(const std::string& name, nlohmann::ordered_json parameters = nlohmann::ordered_json::object());
    void setCrashlyticsCollectionEnabled(bool on) { crashReports_ = on; }
    bool crashReportsEnabled() const { return crashReports_; }

    const std::deque<AnalyticsEvent>& recent() const { return recent_; }
    std::size_t total() const { return total_; }
    void clearRecent() { recent_.clear(); }

private:
    void record(AnalyticsBackEnd backEnd, const std::string& name, nlohmann::ordered_json parameters);

    AnalyticsProfile profile_;
    std::function<double()> clock_;
    std::string path_;
    std::ofstream file_;
    bool fileFailed_ = false;
    std::deque<AnalyticsEvent> recent_;
    std::size_t total_ = 0;
    bool crashReports_ = false;
};

}  // namespace sdk
