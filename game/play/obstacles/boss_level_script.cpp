/*
 * Takes health off the boss for ball hits and reports its defeat to the GameManager as one target
 * gone. Start() makes sure the damage preference exists and that a BossHealthBar is on the object;
 * the bar then follows ballHealth by itself. Collisions lower that health until defeated() runs
 * once.
 */
#include "game/play/obstacles/boss_level_script.h"

#include "engine/anim/animation.h"
#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/physics/collision.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/content/level_template.h"
#include "game/core/run_state.h"
#include "game/play/game_manager.h"
#include "game/play/obstacles/boss_health_bar.h"

engine::Ref<BossLevelScript> BossLevelScript::instance;

namespace {
// The variable exists only for its initialiser, which registers the reset of `instance` during
// static initialisation.
[[maybe_unused]] const bool kBossLevelScriptRunStateListed = game::ListRunStateReset([] { BossLevelScript::instance.reset(); });
}  // namespace

void BossLevelScript::Awake() { instance = this; }

void BossLevelScript::Start() {
    auto& prefs = engine().prefs();
    // Written only when absent, so a value already stored is kept.
    if (!prefs.HasKey(kBallHealthPref)) prefs.SetInt(kBallHealthPref, 1);
    if (!prefs.HasKey(kBallmassPref)) prefs.SetInt(kBallmassPref, 1);
    if (!gameObject()->GetComponent<BossHealthBar>()) gameObject()->AddComponent<BossHealthBar>();
}

void BossLevelScript::OnCollisionEnter(const engine::Collision& collision) {
    if (defeated_ || !collision.gameObject || collision.gameObject->tag() != game::content::tags::kBall) return;
    // With 3 health and a preference of 2, two balls are needed: 3, 1, -1.
    ballHealth -= engine().prefs().GetInt(kBallHealthPref, 1);
    if (ballHealth <= 0) defeated();
}

void BossLevelScript::defeated() {
    // Set first, because balls may go on hitting and a second reduceCannum() would count the boss
    // twice. The animation is optional; the win is not tied to it.
    defeated_ = true;
    if (bossLevelAnimation)
        if (auto* animation = bossLevelAnimation->GetComponent<engine::Animation>()) animation->Play();
    // The boss is the level's one target: counting it runs the win, whose level-complete
    // screen follows after the same 3 s.
    if (GameManager* manager = GameManager::ins.get()) manager->reduceCannum();
}

void BossLevelScript::reflect(engine::Reflector<BossLevelScript>& r) {
    r.field("ballHealth", &BossLevelScript::ballHealth)
        .field("ballmass", &BossLevelScript::ballmass)
        .field("bossLevelAnimation", &BossLevelScript::bossLevelAnimation);
}
