#include "game/core/button_sound.h"

#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/object/reflector.h"
#include "engine/ui/button.h"
#include "game/core/reflected_call.h"
#include "game/core/sound_manager.h"
#include "game/core/sound_names.h"

void ButtonSound::Start() {
    auto* button = GetComponent<engine::ui::Button>();
    if (!button) return;
    button->onClick.AddListener([] { SoundManager::Instance()->PlaySound(sounds::kButtonSound); });
}

namespace {
// The tiered ad manager sits above this folder: it is reached by its reflected name, and its
// ad kinds travel as their numbers (ThreeTierManager::INTERSTITIAL).
constexpr const char* kTieredAdManager = "ThreeTierManager";
constexpr int kTieredInterstitial = 1;
}  // namespace

void ButtonSound::playButtonPressed() {
    engine::Component* ads = game::core::firstInstance(kTieredAdManager);
    if (!ads) {
        engine::Log::warning("no tiered interstitial manager: the play button's interstitial is skipped");
        return;
    }
    game::core::callOn(ads, "showAd", nlohmann::json::array({kTieredInterstitial}));
}

void ButtonSound::reflect(engine::Reflector<ButtonSound>& r) {
    r.method("playButtonPressed", &ButtonSound::playButtonPressed);
}
