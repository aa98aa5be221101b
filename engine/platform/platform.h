#pragma once
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "engine/platform/wall_clock.h"

namespace engine {

struct DeviceProfile {
    std::string operatingSystem = "Linux desktop";
    std::string deviceModel = "tintoss desktop";
    int systemMemorySize = 8192;    // MB
    int graphicsMemorySize = 2048;  // MB
    float batteryLevel = 1.0f;      // 0..1, -1 unknown
    std::string timeZone = "UTC";

    // Throws std::runtime_error naming the file and field on a bad profile.
    static DeviceProfile LoadFile(const std::string& path);
    static DeviceProfile FromJson(const nlohmann::json& j, const std::string& where);
    static DeviceProfile FromText(std::string_view text, const std::string& where);
    nlohmann::json ToJson() const;
};

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

const char* reachabilityName(NetworkReachability reachability);

enum class HapticImpact { Light, Medium, Heavy };

// Device facts and the operating-system services the game calls.
class Platform {
public:
    explicit Platform(bool headless) : headless_(headless) {}

    using ListenerId = std::uint64_t;

    DeviceProfile device;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    // Calendar time; tests and the driver may set it.
    WallClock wallClock;

    // The network as the operating system reports it; the window's desktop is always online,
    // the driver and tests switch it.
    void SetReachability(NetworkReachability value) { reachability = value; }
    bool isOnline() const { return reachability != NetworkReachability::NotReachable; }

    // The app went to the background (true) or came back (false). Listeners hear each change
    // once, on the main thread; setting the state it has changes nothing.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    ListenerId AddPauseListener(std::function<void(bool paused)> listener);
    void RemovePauseListener(ListenerId id);

    // Opens a URL in the desktop's browser (never through a shell); headless only records it.
    void OpenURL(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    // Whether the display may dim and sleep (a phone's sleep timeout). The window applies it
    // through the switch it installs; headless only records it.
    void SetScreenSleepAllowed(bool allowed);
    bool screenSleepAllowed() const { return screenSleepAllowed_; }
    // The window's screen-sleep switch; it is told the present state at once.
    void SetScreenSleepSwitch(std::function<void(bool allowed)> apply);

    void Haptic(HapticImpact impact);
    const std::vector<HapticImpact>& haptics() const { return haptics_; }

    nlohmann::json ToJson() const;
    static const char* hapticName(HapticImpact impact);

private:
    bool headless_;
    bool paused_ = false;
    bool screenSleepAllowed_ = true;
    std::function<void(bool)> screenSleepSwitch_;
    ListenerId nextListener_ = 1;
    std::vector<std::pair<ListenerId, std::function<void(bool)>>> pauseListeners_;
    std::vector<std::string> openedUrls_;
    std::vector<HapticImpact> haptics_;
};

}  // namespace engine
