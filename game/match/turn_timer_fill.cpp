/*
 * Drains the image's fill by deltaTime / seconds each frame: at 25 seconds, a 0.1 second frame
 * takes off 0.004.
 */
#include "game/match/turn_timer_fill.h"

#include "engine/runtime/engine.h"
#include "engine/ui/image.h"

void TurnTimerFill::OnEnable() {
    if (auto* image = GetComponent<engine::ui::Image>()) image->setFillAmount(1.0f);
}

void TurnTimerFill::Update() {
    auto* image = GetComponent<engine::ui::Image>();
    if (!image || seconds <= 0.0f) return;
    image->setFillAmount(image->fillAmount() - engine().clock().deltaTime() / seconds);
}
