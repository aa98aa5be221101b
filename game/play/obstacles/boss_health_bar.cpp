/*
 * Shows the boss's health as a bar and makes the boss flinch when it drops. It sits on the same
 * object as BossLevelScript and is not told of hits: Update() compares ballHealth with the last
 * value shown. The display is built under the head-up bar in place of the score board's sign,
 * which OnDestroy() switches on again.
 */
#include "game/play/obstacles/boss_health_bar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/object/reflector.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui_builder.h"
#include "game/core/panel_names.h"
#include "game/core/ui_manager.h"
#include "game/play/obstacles/boss_level_script.h"
#include "game/play/score_board_face.h"

namespace {

constexpr glm::vec4 kTrack{0.05f, 0.07f, 0.14f, 0.92f};
constexpr glm::vec4 kHealth{0.86f, 0.16f, 0.14f, 1.0f};
constexpr float kPi = 3.14159265f;

}  // namespace

// 3 of 5 gives 0.6; the casts prevent integer division, which would give 0. A last hit can push
// health below zero, which clamps to an empty bar.
float BossHealthBar::Fraction(int health, int fullHealth) {
    if (fullHealth <= 0) return 0.0f;
    return std::clamp(static_cast<float>(health) / static_cast<float>(fullHealth), 0.0f, 1.0f);
}

// Half a sine wave: at 0.15 s left the sine is 1 and the factor peaks at 1.18. Both ends return
// exactly 1.
float BossHealthBar::FlinchFactor(float left) {
    if (left <= 0.0f || left >= kFlinchSeconds) return 1.0f;
    return 1.0f + kFlinchScale * std::sin(kPi * (1.0f - left / kFlinchSeconds));
}

BossLevelScript* BossHealthBar::boss() { return gameObject()->GetComponent<BossLevelScript>(); }

void BossHealthBar::Start() {
    BossLevelScript* script = boss();
    if (!script) return;
    fullHealth = std::max(script->ballHealth, 1);
    shownHealth = script->ballHealth;
    // Taken before any flinch, since later scales are computed from it.
    restScale_ = gameObject()->transform().localScale();
    buildDisplay();
    show(shownHealth);
}

void BossHealthBar::Update() {
    BossLevelScript* script = boss();
    if (!script) return;
    // A further hit during a flinch restarts it at the full 0.3 s; a rise in health is ignored.
    if (script->ballHealth < shownHealth) {
        shownHealth = script->ballHealth;
        flinchLeft = kFlinchSeconds;
        show(shownHealth);
    }
    if (flinchLeft > 0.0f) {
        flinchLeft = std::max(flinchLeft - engine().clock().deltaTime(), 0.0f);
        // Multiplies the resting scale, not the current one, so repeated hits do not add up. The
        // last step has 0 s left, so the boss ends at its exact resting size.
        gameObject()->transform().setLocalScale(restScale_ * FlinchFactor(flinchLeft));
    }
}

void BossHealthBar::buildDisplay() {
    engine::GameObject* hud = UI_Manager::Find(panels::kHudBar);
    if (!hud || display) return;
    // Just below the head-up bar, where the level's own hints do not go.
    engine::ui::Image& back = engine::ui::CreateImage(
        *hud, "BossHealth", kTrack, engine::ui::Placement::At({0.5f, 0.0f}, {0.0f, -70.0f}, {620.0f, 84.0f}), 42.0f);
    back.raycastTarget = false;
    display = back.gameObject();
    fill = &engine::ui::CreateFillBar(*display, "Bar", engine::ui::Placement::Fill({150.0f, 22.0f}, {22.0f, 22.0f}),
                                      {0.25f, 0.08f, 0.08f, 1.0f}, kHealth);
    caption = &engine::ui::CreateText(*display, "Caption", "BOSS", 44.0f,
                                      engine::ui::Placement::At({0.0f, 0.5f}, {76.0f, 0.0f}, {130.0f, 70.0f}));
    caption->bold = true;
    caption->bestFit = true;
    caption->wrap = false;
    // The bar hangs where the score board does, and the boss is the level's one target.
    hideScoreBoard();
}

// Reached only once the bar has been built, so the sign is not hidden without a replacement. The
// sign is remembered only if it was found.
void BossHealthBar::hideScoreBoard() {
    ScoreBoardFace* face = engine().world().FindObjectOfType<ScoreBoardFace>(true);
    engine::GameObject* sign = face ? face->gameObject()->FindChild("Sign") : nullptr;
    if (!sign) return;
    sign->SetActive(false);
    hiddenBoard_ = sign;
}

void BossHealthBar::show(int health) {
    if (fill) fill->setFillAmount(Fraction(health, fullHealth));
}

// The display is not a child of the boss, so it would outlive it unless destroyed here.
void BossHealthBar::OnDestroy() {
    if (!display) return;
    engine::Destroy(display.get());
    if (hiddenBoard_) hiddenBoard_->SetActive(true);
}

void BossHealthBar::reflect(engine::Reflector<BossHealthBar>& r) {
    r.field("fullHealth", &BossHealthBar::fullHealth)
        .field("shownHealth", &BossHealthBar::shownHealth)
        .field("flinchLeft", &BossHealthBar::flinchLeft)
        .field("display", &BossHealthBar::display);
}
