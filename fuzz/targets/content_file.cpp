#include <string_view>

#include "fuzz/fuzz_targets.h"
#include "game/content/content_error.h"
#include "game/play/ball_skins.h"
#include "game/play/scenery/scenery_catalogue.h"
#include "game/scenes/scene_settings.h"
#include "sdk/mediation/ads_settings.h"

namespace fuzz {

// The first byte picks the reader: scenery, scene settings, ball skins or ads settings.
int ContentFile(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        switch (data[0] % 4) {
            case 0: game::play::SceneryCatalogue::Parse(text, "sceneries.json"); break;
            case 1: SceneSettings::Parse(text, "scenes.json"); break;
            case 2: game::play::BallSkins::Parse(text, "ball_skins.json"); break;
            default: sdk::parseAdsSettingsText(text, "ads.json"); break;
        }
    } catch (const game::content::LevelContentError&) {
        // The readers' way of saying no.
    }
    return 0;
}

}  // namespace fuzz
