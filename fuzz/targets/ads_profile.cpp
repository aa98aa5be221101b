#include <string_view>

#include "engine/json/outside_json.h"
#include "fuzz/fuzz_targets.h"
#include "sdk/mediation/mediation_profile.h"
#include "sdk/mediation/mediation_sdk.h"

namespace fuzz {

// As a file and as a patch on a running simulation (the driver's ads_profile).
int AdsProfile(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const sdk::ProfileResult fromFile = sdk::parseMediationProfile(text, "profile.json");
    if (fromFile.ok()) sdk::toJson(*fromFile.profile).dump();
    const engine::OutsideJson patch = engine::ParseOutsideJson(text);
    if (patch.ok() && patch.value.is_object()) {
        sdk::MediationSdk sim{sdk::MediationProfile()};
        sim.applyProfile(patch.value);
    }
    return 0;
}

}  // namespace fuzz
