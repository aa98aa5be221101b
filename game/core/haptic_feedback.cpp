/*
 * Passes three impact strengths on to the platform, each under a reflected name that takes no
 * arguments. The shared instance is set in Awake and emptied by the run state reset.
 */
#include "game/core/haptic_feedback.h"

#include "engine/object/reflector.h"
#include "engine/platform/platform.h"
#include "engine/runtime/engine.h"
#include "game/core/run_state.h"

engine::Ref<HapticFeedback> HapticFeedback::instance;

namespace {
// Without this reset, the reference would carry over from one run into the next.
[[maybe_unused]] const bool kHapticFeedbackRunStateListed = game::ListRunStateReset([] { HapticFeedback::instance.reset(); });
}  // namespace

// The last component to wake becomes the instance, replacing an earlier one.
void HapticFeedback::Awake() { instance = this; }

void HapticFeedback::LightImpact() { engine().platform().Haptic(engine::HapticImpact::Light); }
void HapticFeedback::MediumImpact() { engine().platform().Haptic(engine::HapticImpact::Medium); }
void HapticFeedback::HeavyImpact() { engine().platform().Haptic(engine::HapticImpact::Heavy); }

void HapticFeedback::reflect(engine::Reflector<HapticFeedback>& r) {
    r.method("LightImpact", &HapticFeedback::LightImpact)
        .method("MediumImpact", &HapticFeedback::MediumImpact)
        .method("HeavyImpact", &HapticFeedback::HeavyImpact);
}
