/*
 * Drives the game from start to result without a person: it starts the game, waits for the menu,
 * then for each match opens the match scene, flicks the ball whenever a throw is possible, and
 * goes home once the result popup shows. Waiting is done by stepping the engine, so the limits are
 * in game seconds, not wall time. Scores and stages are read from the shared MyConstants, and this
 * has to happen before leaving the match, because leaving resets them.
 */
#include "game/match/match_autoplay.h"

#include <cstdio>
#include <ostream>

#include "engine/camera/camera.h"
#include "engine/input/input_module.h"
#include "engine/object/game_object.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/scene_names.h"
#include "game/core/ui_manager.h"
#include "game/match/multiplayer_ball.h"
#include "game/match/multiplayer_collider.h"
#include "game/match/multiplayer_manager.h"
#include "game/match/multiplayer_ui_manager.h"
#include "game/scenes/game_setup.h"

namespace game::match {
namespace {

constexpr double kTick = 0.1;
constexpr double kMenuLimit = 30.0;
constexpr double kMatchLimit = 400.0;
constexpr int kFlickFrames = 3;

// Tests before it steps, so a condition that already holds costs no game time, and tests once more
// after the last step so that a success on the final tick still counts.
template <class F>
bool stepUntil(engine::Engine& engine, F&& done, double limit) {
    for (double t = 0.0; t < limit; t += kTick) {
        if (done()) return true;
        engine.StepSeconds(kTick);
    }
    return done();
}

// The middle of the cans still on the table, on the aiming plane.
glm::vec3 aimPoint(const MultiplayerManager& referee) {
    glm::vec3 sum(0.0f);
    int n = 0;
    // Without a placed can set the count stays at zero and the aim falls back to the middle of the
    // table.
    if (const engine::GameObject* set = referee.instiatedLevelObject.get())
        for (const auto& can : set->children())
            if (can->CompareTag(MultiplayerCollider::kCanTag)) {
                sum += can->transform().position();
                ++n;
            }
    // Only x follows the cans; height and depth are fixed. Cans at x -0.3, 0.1 and 0.5 sum to 0.3
    // and give an aim of 0.1. The test on n avoids dividing by zero once every can is gone.
    const float x = n > 0 ? sum.x / static_cast<float>(n) : 0.0f;
    return {x, -2.5f, MultiplayerBall::kAimDepth};
}

// Besides the turn and the ball's own flags, the main camera must be active, because flick() turns
// world points into screen points through the current camera. The camera reference is tested
// before it is used.
bool readyToThrow(const MultiplayerManager& referee, const MultiplayerBall& ball) {
    return MyConstants::isPlayerTurn && ball.shoot && !ball.shootBall && referee.mainCamera &&
           referee.mainCamera->activeInHierarchy() && !UI_Manager::IsOpen(panels::kMultiplayerPopup);
}

// Each pointer event gets a frame of its own, so the game sees a press, a movement and a release
// rather than all of them at once. One call therefore advances the engine by five frames.
void flick(engine::Engine& engine, const MultiplayerBall& ball, const glm::vec3& aim) {
    const engine::Camera* camera = engine::Camera::main();
    auto* input = engine::InputModule::of(engine);
    if (!camera || !input) return;
    const glm::vec3 from = camera->WorldToScreenPoint(ball.transform().position());
    const glm::vec3 to = camera->WorldToScreenPoint(aim);
    input->QueuePointer(engine::PointerKind::Down, from.x, from.y);
    engine.StepFrames(1);
    for (int i = 1; i <= kFlickFrames; ++i) {
        // Runs over 1/3, 2/3 and 1, so the last move lands exactly on the aim. From y 300 to y 900
        // the moves are at 500, 700 and 900.
        const float t = static_cast<float>(i) / kFlickFrames;
        input->QueuePointer(engine::PointerKind::Move, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
        engine.StepFrames(1);
    }
    input->QueuePointer(engine::PointerKind::Up, to.x, to.y);
    engine.StepFrames(1);
}

// Both tests are needed: the panels outlive a scene change, so an open menu panel alone does not
// prove that the main scene is active.
bool menuUp(engine::Engine& engine) {
    return engine.scenes().activeSceneIndex() == scenes::kMainIndex && UI_Manager::IsOpen(panels::kMainMenu);
}

// As the match panel does when a match starts (the result of the last one shows on it).
bool enterMatch(engine::Engine& engine) {
    // Must be hidden before playMatch(), which takes an open popup as the end of the match; one
    // left from the last match would end the next at once.
    UI_Manager::Hide(panels::kMultiplayerPopup);
    UI_Manager::Hide(panels::kMainMenu);
    UI_Manager::Hide(panels::kBottomBarPanel);
    UI_Manager::SwitchScene(scenes::kMultiplayerIndex);
    return stepUntil(engine, [] { return MultiplayerManager::instance && MultiplayerBall::instance; }, kMenuLimit);
}

MatchOutcome playMatch(engine::Engine& engine) {
    MatchOutcome outcome;
    const double start = engine.clock().time();
    const auto over = [] { return UI_Manager::IsOpen(panels::kMultiplayerPopup); };
    // t counts only the ticks of this loop, not the frames that flick() steps, which is why the
    // reported duration comes from the engine clock instead.
    for (double t = 0.0; t < kMatchLimit && !over(); t += kTick) {
        // Fetched again on each tick, since either object may be gone after a step.
        MultiplayerManager* referee = MultiplayerManager::instance.get();
        MultiplayerBall* ball = MultiplayerBall::instance.get();
        if (referee && ball && readyToThrow(*referee, *ball)) flick(engine, *ball, aimPoint(*referee));
        engine.StepSeconds(kTick);
    }
    outcome.decided = over();
    outcome.playerScore = MyConstants::playerScore_Multiplayer;
    outcome.opponentScore = MyConstants::opponentScore_Multiplayer;
    // A draw counts as a win: 30-30 gives won, as 40-30 does. A match that ran out of time is
    // never won.
    outcome.won = outcome.decided && outcome.playerScore >= outcome.opponentScore;
    outcome.stages = MyConstants::playerProgressLevelCounter_Multiplayer;
    outcome.seconds = engine.clock().time() - start;
    return outcome;
}

}  // namespace

std::string describe(int number, const MatchOutcome& o) {
    char time[32];
    std::snprintf(time, sizeof time, "%.1f", o.seconds);
    const char* result = !o.decided ? "stuck" : o.won ? "won" : "lost";
    return "match " + std::to_string(number) + ": " + result + " " + std::to_string(o.playerScore) + "-" +
           std::to_string(o.opponentScore) + " stages=" + std::to_string(o.stages) + " time=" + time + "s";
}

// Stops at the first match that gets stuck, and the summary then counts only the matches finished
// before it. With matches at 0 or below the loop is skipped and the result is 0.
int RunMatchAutoplay(engine::Engine& engine, int matches, std::ostream& out) {
    StartGame(engine);
    if (!stepUntil(engine, [&] { return menuUp(engine); }, kMenuLimit)) {
        out << "autoplay: the menu never came up\n";
        return 1;
    }
    int won = 0, lost = 0;
    for (int i = 1; i <= matches; ++i) {
        if (!enterMatch(engine)) {
            out << "autoplay: the match scene never came up\n";
            return 1;
        }
        // Taken before the way home below, since leaving the match clears the counters it copies.
        const MatchOutcome outcome = playMatch(engine);
        out << describe(i, outcome) << '\n';
        if (!outcome.decided) {
            out << "autoplay: " << won << " won, " << lost << " lost of " << matches << '\n';
            return 1;
        }
        (outcome.won ? won : lost)++;
        // Home, as the result panel's button does, and back to the menu.
        if (MultiplayerUIManager* screens = MultiplayerUIManager::instance.get()) screens->QuitButtonPressed();
        else UI_Manager::SwitchScene(scenes::kMainIndex);
        // The result is not checked: if the main scene is late, the loop still goes on to the next
        // match.
        stepUntil(engine, [&] { return engine.scenes().activeSceneIndex() == scenes::kMainIndex; }, kMenuLimit);
        engine.StepSeconds(1.0);
    }
    out << "autoplay: " << won << " won, " << lost << " lost of " << matches << '\n';
    return 0;
}

}  // namespace game::match
