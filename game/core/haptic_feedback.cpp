#include "game/core/haptic_feedback.h"

#include "engine/platform/platform.h"
#include "engine/runtime/engine.h"

engine::Ref<HapticFeedback> HapticFeedback::instance;

void HapticFeedback::Awake() { instance = this; }

void HapticFeedback::LightImpact() { engine().platform().Haptic(engine::HapticImpact::Light); }
void HapticFeedback::MediumImpact() { engine().platform().Haptic(engine::HapticImpact::Medium); }
void HapticFeedback::HeavyImpact() { engine().platform().Haptic(engine::HapticImpact::Heavy); }

void HapticFeedback::reflect(engine::Reflector<HapticFeedback>& r) {
    r.method("LightImpact", &HapticFeedback::LightImpact)
        .method("MediumImpact", &HapticFeedback::MediumImpact)
        .method("HeavyImpact", &HapticFeedback::HeavyImpact);
}
