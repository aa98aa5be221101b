/*
 * Takes events for two back ends through separate entry points that meet in one private recorder,
 * which stamps the time, logs the event, appends it as a JSON line when a file is open and keeps
 * it in a bounded list. The two differ in that a profile can make one of them throw. Profile
 * patches are checked as a whole before they take effect. Until a data folder is opened, events go
 * only to the log and to memory.
 */
#include "sdk/services/analytics_service.h"

#include <sstream>
#include <stdexcept>

#include "engine/json/outside_json.h"
#include "engine/log/log.h"

namespace sdk {

namespace {

// {"key": value, ...}: the parameters as a person reads them in the log.
std::string describe(const nlohmann::ordered_json& parameters) {
    std::string out = "{";
    for (auto it = parameters.begin(); it != parameters.end(); ++it) {
        if (it != parameters.begin()) out += ", ";
        // The key is wrapped in a json value so that dump() adds the quotes and escapes it like
        // any JSON string.
        out += nlohmann::json(it.key()).dump() + ": " + it.value().dump();
    }
    return out + "}";
}

}  // namespace

const char* analyticsBackEndName(AnalyticsBackEnd backEnd) {
    return backEnd == AnalyticsBackEnd::EngineAnalytics ? "engine" : "service";
}

nlohmann::ordered_json AnalyticsEvent::toJson() const {
    return {{"time", time}, {"backEnd", analyticsBackEndName(backEnd)}, {"event", name}, {"parameters", parameters}};
}

// May be called again to move to another folder: the old file is closed and an earlier write
// failure forgotten. Append mode keeps the lines already in the file.
void AnalyticsService::open(const std::string& dataDir) {
    file_.close();
    fileFailed_ = false;
    path_ = dataDir.empty() ? "" : dataDir + "/" + kFileName;
    if (path_.empty()) return;
    file_.open(path_, std::ios::app);
    if (!file_) {
        fileFailed_ = true;
        engine::Log::error("analytics: cannot write " + path_ + "; events are kept in memory only");
    }
}

std::vector<std::string> AnalyticsService::applyProfile(const nlohmann::json& patch) {
    std::vector<std::string> errors;
    // Fields are set on a copy, so one bad field leaves the current profile untouched while the
    // loop still collects the remaining errors.
    AnalyticsProfile p = profile_;
    if (!patch.is_object()) return {"an analytics profile must be a JSON object"};
    for (auto it = patch.begin(); it != patch.end(); ++it) {
        if (it.key() == "serviceFailing") {
            if (it->is_boolean()) p.serviceFailing = it->get<bool>();
            else errors.push_back("serviceFailing: must be true or false");
        } else if (it.key() == "keep") {
            // The range is tested as long long before narrowing to int, so a huge number cannot
            // wrap into range. 10000 passes; 10001 and 5.0 are refused.
            if (it->is_number_integer() && it->get<long long>() >= 1 && it->get<long long>() <= 10000)
                p.keep = it->get<int>();
            else errors.push_back("keep: must be a whole number from 1 to 10000");
        } else {
            errors.push_back(engine::ShownText(it.key(), 80) + ": unknown field");
        }
    }
    if (errors.empty()) {
        // A smaller limit acts at once: with 200 events held and keep set to 50, the 150 oldest
        // are dropped here.
        profile_ = p;
        while (recent_.size() > static_cast<std::size_t>(profile_.keep)) recent_.pop_front();
    }
    return errors;
}

std::vector<std::string> AnalyticsService::loadProfileFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return {path + ": cannot be opened"};
    std::stringstream text;
    text << in.rdbuf();
    return applyProfileText(text.str(), path);
}

std::vector<std::string> AnalyticsService::applyProfileText(std::string_view text, const std::string& where) {
    const engine::OutsideJson doc = engine::ParseOutsideJson(text);
    std::vector<std::string> errors = doc.ok() ? applyProfile(doc.value) : std::vector<std::string>{"not valid JSON: " + doc.error};
    for (std::string& e : errors) e = where + ": " + e;
    return errors;
}

void AnalyticsService::customEvent(const std::string& name, nlohmann::ordered_json values) {
    record(AnalyticsBackEnd::EngineAnalytics, name, std::move(values));
}

void AnalyticsService::logEvent(const std::string& name, nlohmann::ordered_json parameters) {
    // Thrown before record(), so a refused event is not logged, written, kept or counted.
    if (profile_.serviceFailing) throw std::runtime_error("analytics service unavailable; event " + name + " not sent");
    record(AnalyticsBackEnd::AnalyticsService, name, std::move(parameters));
}

void AnalyticsService::record(AnalyticsBackEnd backEnd, const std::string& name, nlohmann::ordered_json parameters) {
    AnalyticsEvent event{clock_ ? clock_() : 0.0, backEnd, name, std::move(parameters)};
    engine::Log::info(std::string("analytics: ") + analyticsBackEndName(backEnd) + " " + name + " " +
                      describe(event.parameters));
    if (file_.is_open() && !fileFailed_) {  // memory only when no file was opened
        file_ << event.toJson().dump() << '\n';
        // Flushing after each line makes a write error show in the stream state now; from then on
        // the file is skipped until open() is called again.
        file_.flush();
        if (!file_) {
            fileFailed_ = true;
            engine::Log::error("analytics: writing " + path_ + " failed; events are kept in memory only");
        }
    }
    // The event is moved only here, after the log and the file have read it.
    recent_.push_back(std::move(event));
    while (recent_.size() > static_cast<std::size_t>(profile_.keep)) recent_.pop_front();
    // Also counts events that recent_ has since dropped.
    ++total_;
}

}  // namespace sdk
