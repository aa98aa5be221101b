/*
 * Counts a level's time down and turns running out into the loss that follows the last ball.
 * Update() first looks for a revive, then takes the frame's time off while the level is playable,
 * then refreshes the display. timeUp links these steps: runOut() sets it and it holds the clock
 * still until balls are back. The display hangs under the head-up bar, so this component creates
 * it and removes it itself.
 */
#include "game/play/level_timer.h"

#include <algorithm>
#include <cmath>

#include "engine/object/reflector.h"
#include "engine/runtime/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_builder.h"
#include "game/core/panel_names.h"
#include "game/core/ui_manager.h"
#include "game/play/game_manager.h"

namespace {

constexpr glm::vec4 kCalm{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kHurry{1.0f, 0.42f, 0.38f, 1.0f};

// Time passes only while all of these hold; a level with no targets left stops the clock even
// before isLevelComplete is set.
bool playing(const GameManager& manager) {
    return !GameManager::isStop && !manager.isgameover && !manager.isLevelComplete && manager.cannum > 0;
}

}  // namespace

// 44.2 s rounds up to 45 and gives "0:45"; 65 s gives "1:05", the zero being added for seconds
// below 10. Negative input reads "0:00".
std::string LevelTimer::Format(float seconds) {
    const int whole = static_cast<int>(std::ceil(std::max(seconds, 0.0f)));
    const int s = whole % 60;
    return std::to_string(whole / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

void LevelTimer::Start() {
    buildDisplay();
    showTime();
}

void LevelTimer::Update() {
    GameManager* manager = GameManager::ins.get();
    if (!manager) return;
    // Balls in hand after the time ran out, with the game not over, mean a revive. This precedes
    // the countdown, so the new 15 s start running in the same frame.
    if (timeUp && manager->ballsleft > 0 && !manager->isgameover) {
        timeUp = false;
        timeLeft = kSecondsAfterRevive;
    }
    if (!timeUp && playing(*manager)) {
        timeLeft = std::max(timeLeft - engine().clock().deltaTime(), 0.0f);
        if (timeLeft <= 0.0f) runOut();
    }
    showTime();
}

void LevelTimer::runOut() {
    // Set before anything else so that Update() does not call this again until a revive. With no
    // balls left there is none to take away, and the method stops there.
    timeUp = true;
    GameManager* manager = GameManager::ins.get();
    if (!manager || manager->ballsleft <= 0) return;
    // The same way out as the last ball: the count goes to zero and the loss check takes over.
    manager->ballsleft = 1;
    manager->reduceBalls();
}

void LevelTimer::buildDisplay() {
    engine::GameObject* hud = UI_Manager::Find(panels::kHudBar);
    // An existing display is kept, so a second call adds no second pill.
    if (!hud || display) return;
    engine::ui::Image& pill = engine::ui::CreateImage(*hud, "LevelTimer", {0.05f, 0.07f, 0.14f, 0.82f},
                                                      engine::ui::Placement::At({0.5f, 1.0f}, {0.0f, -640.0f}, {300.0f, 100.0f}),
                                                      50.0f);
    pill.raycastTarget = false;
    display = pill.gameObject();
    displayText = &engine::ui::CreateText(*display, "Text", Format(timeLeft), 64.0f, engine::ui::Placement::Fill());
    displayText->bold = true;
}

void LevelTimer::showTime() {
    if (!displayText) return;
    const std::string text = Format(timeLeft);
    // Update() comes here each frame but the text changes about once a second, so it is written
    // only when different.
    if (displayText->text != text) displayText->text = text;
    // Compares the unrounded time: at 9.9 s the clock still reads "0:10" but is already red.
    displayText->color = timeLeft < kHurryBelow ? kHurry : kCalm;
}

void LevelTimer::OnDestroy() {
    if (display) engine::Destroy(display.get());
}

void LevelTimer::reflect(engine::Reflector<LevelTimer>& r) {
    r.field("timeLeft", &LevelTimer::timeLeft).field("timeUp", &LevelTimer::timeUp).field("display", &LevelTimer::display);
}
