#include "game/core/button_sound.h"

#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "game/ads/three_tier_manager.h"
#include "game/core/sound_manager.h"
#include "game/core/sound_names.h"

void ButtonSound::Start() {
    auto* button = GetComponent<engine::ui::Button>();
    if (!button) return;
    button->onClick.AddListener([] { SoundManager::Instance()->PlaySound(sounds::kButtonSound); });
}

void ButtonSound::playButtonPressed() {
    if (ThreeTierManager* ads = ThreeTierManager::Instance.get()) {
        ads->showAd(ThreeTierManager::INTERSTITIAL);
    } else {
        engine::Log::warning("no tiered interstitial manager: the play button's interstitial is skipped");
    }
}

void ButtonSound::reflect(engine::Reflector<ButtonSound>& r) {
    r.method("playButtonPressed", &ButtonSound::playButtonPressed);
}
