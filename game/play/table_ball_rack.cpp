#include "game/play/table_ball_rack.h"

#include <algorithm>

#include "engine/object/reflector.h"
#include "game/launcher/ball_launcher.h"
#include "game/play/game_manager.h"
#include "game/play/swipe/flick_shoot.h"

namespace {

BallLauncher* launcherOf(const engine::Ref<engine::GameObject>& ball) {
    if (!ball || !ball->activeInHierarchy()) return nullptr;
    return ball->GetComponent<BallLauncher>();
}

// Thrown and not coming back by itself.
bool gone(const BallLauncher& launcher) { return !launcher.shoot && !launcher.IsInvoking("EnableBall"); }

// The ready ball is in hand, or will be once its pause after a throw is over.
bool handHoldsABall(const GameManager& manager) {
    const FlickShoot* flick = manager.GetComponent<FlickShoot>();
    if (!flick) return false;
    const engine::GameObject* ready = flick->readyBall();
    return (ready && ready->activeInHierarchy()) || flick->IsInvoking("EE");
}

}  // namespace

int TableBallRack::BallsOnTable(int ballsLeft, int slots, bool handHolds) {
    return std::clamp(ballsLeft - (handHolds ? 1 : 0), 0, slots);
}

void TableBallRack::LateUpdate() {
    const GameManager* manager = GameManager::ins.get();
    if (!manager) return;
    const int wanted = BallsOnTable(manager->ballsleft, static_cast<int>(balls.size()), handHoldsABall(*manager));
    bringBackGoneBalls(wanted);
    int laidOut = 0;
    for (const auto& ball : balls) {
        BallLauncher* launcher = launcherOf(ball);
        if (!launcher || !launcher->shoot) continue;
        launcher->setOnTable(laidOut < wanted);
        ++laidOut;
    }
}

void TableBallRack::bringBackGoneBalls(int wanted) {
    int resting = 0;
    for (const auto& ball : balls)
        if (const BallLauncher* launcher = launcherOf(ball); launcher && launcher->shoot) ++resting;
    for (const auto& ball : balls) {
        if (resting >= wanted) return;
        BallLauncher* launcher = launcherOf(ball);
        if (!launcher || !gone(*launcher)) continue;
        launcher->AddBall();
        ++resting;
    }
}

void TableBallRack::reflect(engine::Reflector<TableBallRack>& r) {
    r.field("balls", &TableBallRack::balls);
}
