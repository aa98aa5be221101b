#include "engine/platform/platform.h"

#include <nlohmann/json.hpp>

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <stdexcept>

#include "engine/log/log.h"

extern char** environ;

namespace engine {

DeviceProfile DeviceProfile::FromJson(const nlohmann::json& j, const std::string& where) {
    if (!j.is_object()) throw std::runtime_error(where + ": a device profile must be a JSON object");
    DeviceProfile p;
    static const char* known[] = {"operatingSystem", "deviceModel", "systemMemorySize", "graphicsMemorySize",
                                  "batteryLevel", "timeZone"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) throw std::runtime_error(where + ": /" + it.key() + ": unknown field");
    }
    auto text = [&](const char* key, std::string& out) {
        if (!j.contains(key)) return;
        if (!j[key].is_string()) throw std::runtime_error(where + ": /" + key + ": must be a string");
        out = j[key].get<std::string>();
    };
    auto megabytes = [&](const char* key, int& out) {
        if (!j.contains(key)) return;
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
        if (!b.is_number() || ((b.get<double>() < 0.0 || b.get<double>() > 1.0) && b.get<double>() != -1.0))
            throw std::runtime_error(where + ": /batteryLevel: must be a number from 0 to 1, or -1 for unknown");
        p.batteryLevel = b.get<float>();
    }
    return p;
}

DeviceProfile DeviceProfile::LoadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(path + ": not valid JSON: " + e.what());
    }
    return FromJson(j, path);
}

nlohmann::json DeviceProfile::ToJson() const {
    return {{"operatingSystem", operatingSystem}, {"deviceModel", deviceModel},
            {"systemMemorySize", systemMemorySize}, {"graphicsMemorySize", graphicsMemorySize},
            {"batteryLevel", batteryLevel}, {"timeZone", timeZone}};
}

void Platform::OpenURL(const std::string& url) {
    openedUrls_.push_back(url);
    Log::info("open url: " + url);
    if (headless_) return;
    // The URL is one argument of xdg-open: no shell ever sees it.
    std::vector<char*> argv{const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) {
        Log::warning("cannot start xdg-open for " + url);
        return;
    }
    // Reap it later without blocking the frame.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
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
    if (haptics_.size() > 1000) haptics_.erase(haptics_.begin());
}

nlohmann::json Platform::ToJson() const {
    nlohmann::json h = nlohmann::json::array();
    for (auto i : haptics_) h.push_back(hapticName(i));
    return {{"device", device.ToJson()}, {"reachability", static_cast<int>(reachability)},
            {"openedUrls", openedUrls_}, {"haptics", h}};
}

}  // namespace engine
