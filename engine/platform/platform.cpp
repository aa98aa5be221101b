/*
 * Models the device the engine runs on: a profile read from strictly checked JSON, and a platform
 * object that tracks pausing, screen sleep, opened URLs and haptics. A profile passes from file to
 * text to parsed JSON to FromJson, and a failure on the way throws with its source named, so
 * callers get a checked profile or an exception. Pause and screen sleep changes are passed on to
 * callbacks only when the value really changes, and ToJson gives a snapshot of the state.
 */
#include "engine/platform/platform.h"

#include <nlohmann/json.hpp>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/log/log.h"
#include "engine/json/outside_json.h"

// POSIX leaves this declaration to the program; OpenURL passes it on so that the child inherits
// the environment.
extern char** environ;

namespace engine {

DeviceProfile DeviceProfile::FromJson(const nlohmann::json& j, const std::string& where) {
    if (!j.is_object()) throw std::runtime_error(where + ": a device profile must be a JSON object");
    DeviceProfile p;
    static const char* known[] = {"operatingSystem", "deviceModel", "systemMemorySize", "graphicsMemorySize",
                                  "batteryLevel", "timeZone"};
    // Unknown keys are refused rather than skipped, so a misspelt field cannot quietly leave its
    // default in place. A new field must also be added to the known list.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) throw std::runtime_error(where + ": /" + ShownText(it.key()) + ": unknown field");
    }
    auto text = [&](const char* key, std::string& out) {
        // An absent key is fine and keeps the profile's default; only a present value of the wrong
        // kind throws.
        if (!j.contains(key)) return;
        if (!j[key].is_string()) throw std::runtime_error(where + ": /" + key + ": must be a string");
        out = j[key].get<std::string>();
    };
    auto megabytes = [&](const char* key, int& out) {
        if (!j.contains(key)) return;
        // The range is tested as long long before the value is read as int; the upper limit, 1 <<
        // 30, fits an int, so nothing is cut off.
        if (!j[key].is_number_integer() || j[key].get<long long>() < 0 || j[key].get<long long>() > (1 << 30))
            throw std::runtime_error(where + ": /" + key + ": must be a whole number of megabytes >= 0");
        out = j[key].get<int>();
    };
    text("operatingSystem", p.operatingSystem);
    text("deviceModel", p.deviceModel);
    text("timeZone", p.timeZone);
    megabytes("systemMemorySize", p.systemMemorySize);
    megabytes("graphicsMemorySize", p.graphicsMemorySize);
    if (j.contains("batteryLevel")) {
        const auto& b = j["batteryLevel"];
        // Apart from 0 to 1 only exactly -1 passes: -0.5 and 1.2 both throw.
        if (!b.is_number() || ((b.get<double>() < 0.0 || b.get<double>() > 1.0) && b.get<double>() != -1.0))
            throw std::runtime_error(where + ": /batteryLevel: must be a number from 0 to 1, or -1 for unknown");
        p.batteryLevel = b.get<float>();
    }
    return p;
}

DeviceProfile DeviceProfile::LoadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return FromText(text.str(), path);
}

DeviceProfile DeviceProfile::FromText(std::string_view text, const std::string& where) {
    OutsideJson parsed = ParseOutsideJson(text);
    // The parser reports failure in its result; here it becomes an exception, like the errors of
    // FromJson.
    if (!parsed.ok()) throw std::runtime_error(where + ": not valid JSON: " + parsed.error);
    return FromJson(parsed.value, where);
}

nlohmann::json DeviceProfile::ToJson() const {
    return {{"operatingSystem", operatingSystem}, {"deviceModel", deviceModel},
            {"systemMemorySize", systemMemorySize}, {"graphicsMemorySize", graphicsMemorySize},
            {"batteryLevel", batteryLevel}, {"timeZone", timeZone}};
}

const char* reachabilityName(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable: return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "NotReachable";
}

void Platform::SetPaused(bool paused) {
    if (paused == paused_) return;
    // Set before the listeners run, so one that asks for the state sees the new value.
    paused_ = paused;
    Log::info(paused ? "app: to the background" : "app: back in the foreground");
    // A listener may remove itself (or another) while being told.
    const auto snapshot = pauseListeners_;
    for (const auto& [id, listener] : snapshot) {
        // Looks in the live list, not the copy: if listener 1 removes listener 2, then 1 and 3 are
        // told and 2 is not. One added during the round is not in the copy and waits for the next
        // change.
        const bool stillThere = std::any_of(pauseListeners_.begin(), pauseListeners_.end(),
                                            [id = id](const auto& entry) { return entry.first == id; });
        if (stillThere) listener(paused);
    }
}

Platform::ListenerId Platform::AddPauseListener(std::function<void(bool)> listener) {
    // Ids count up and are not handed out again after a removal, so an old id cannot remove a
    // newer listener.
    const ListenerId id = nextListener_++;
    pauseListeners_.emplace_back(id, std::move(listener));
    return id;
}

void Platform::RemovePauseListener(ListenerId id) {
    std::erase_if(pauseListeners_, [id](const auto& entry) { return entry.first == id; });
}

void Platform::OpenURL(const std::string& url) {
    // Recorded before the headless return, so a run without a screen still shows in ToJson what
    // would have been opened.
    openedUrls_.push_back(url);
    Log::info("open url: " + url);
    if (headless_) return;
    // The URL is one argument of xdg-open: no shell ever sees it.
    std::vector<char*> argv{const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH for the program and returns an error number, with 0 for success.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) {
        Log::warning("cannot start xdg-open for " + url);
        return;
    }
    // Reap it later without blocking the frame.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
}

void Platform::SetScreenSleepAllowed(bool allowed) {
    if (allowed == screenSleepAllowed_) return;
    screenSleepAllowed_ = allowed;
    Log::info(allowed ? "screen: may sleep" : "screen: kept awake");
    if (screenSleepSwitch_) screenSleepSwitch_(allowed);
}

void Platform::SetScreenSleepSwitch(std::function<void(bool)> apply) {
    screenSleepSwitch_ = std::move(apply);
    // Brings a newly installed switch up to date at once; SetScreenSleepAllowed reports only
    // changes, so an earlier setting would otherwise be missed. An empty function just detaches
    // the old switch.
    if (screenSleepSwitch_) screenSleepSwitch_(screenSleepAllowed_);
}

const char* Platform::hapticName(HapticImpact impact) {
    switch (impact) {
        case HapticImpact::Light: return "light";
        case HapticImpact::Medium: return "medium";
        case HapticImpact::Heavy: return "heavy";
    }
    return "light";
}

void Platform::Haptic(HapticImpact impact) {
    haptics_.push_back(impact);
    // Keeps the latest 1000: the 1001st entry pushes out the oldest, so a long session does not
    // grow the list without end.
    if (haptics_.size() > 1000) haptics_.erase(haptics_.begin());
}

nlohmann::json Platform::ToJson() const {
    nlohmann::json h = nlohmann::json::array();
    for (auto i : haptics_) h.push_back(hapticName(i));
    // Reachability goes out as its enum number, while haptics go out as names, oldest first.
    return {{"device", device.ToJson()}, {"reachability", static_cast<int>(reachability)},
            {"online", isOnline()}, {"paused", paused_}, {"screenSleepAllowed", screenSleepAllowed_},
            {"openedUrls", openedUrls_}, {"haptics", h}};
}

}  // namespace engine
