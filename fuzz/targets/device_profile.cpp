/*
 * Parses the input as a device profile and, when it is accepted, writes it back out as JSON; a
 * runtime_error from either step counts as a refusal.
 */
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

#include "engine/platform/platform.h"
#include "fuzz/fuzz_targets.h"

namespace fuzz {

int DeviceProfile(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const engine::DeviceProfile p = engine::DeviceProfile::FromText(text, "device.json");
        p.ToJson().dump();
    } catch (const std::runtime_error&) {
        // A rejected profile.
    }
    return 0;
}

}  // namespace fuzz
