#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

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
    nlohmann::json ToJson() const;
};

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

enum class HapticImpact { Light, Medium, Heavy };

// Device facts and the operating-system services the game calls.
class Platform {
public:
    explicit Platform(bool headless) : headless_(headless) {}

    DeviceProfile device;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;

    // Opens a URL in the desktop's browser (never through a shell); headless only records it.
    void OpenURL(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    void Haptic(HapticImpact impact);
    const std::vector<HapticImpact>& haptics() const { return haptics_; }

    nlohmann::json ToJson() const;
    static const char* hapticName(HapticImpact impact);

private:
    bool headless_;
    std::vector<std::string> openedUrls_;
    std::vector<HapticImpact> haptics_;
};

}  // namespace engine
