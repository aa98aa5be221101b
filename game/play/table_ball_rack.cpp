#include "game/play/table_ball_rack.h"

#include <algorithm>

#include "engine/object/reflector.h"
#include "game/launcher/ball_launcher.h"
#include "game/play/game_manager.h"
#include "game/play/swipe/flick_shoot.h"

namespace {

// Thrown and not coming back by itself.
bool gone(const BallLauncher& launcher) { return !launcher.shoot && !launcher.IsInvoking("EnableBall"); }

}  // namespace

// The ready ball is in hand, or will be once its pause after a throw is over.
bool TableBallRack::handHoldsABall(const GameManager& manager) {
    if (!flick_ || flick_->gameObject() != manager.gameObject()) flick_ = manager.GetComponent<FlickShoot>();
    const FlickShoot* flick = flick_.get();
    if (!flick) return false;
    const engine::GameObject* ready = flick->readyBall();
    return (ready && ready->activeInHierarchy()) || flick->IsInvoking("EE");
}

int TableBallRack::BallsOnTable(int ballsLeft, int slots, bool handHolds) {
    return std::clamp(ballsLeft - (handHolds ? 1 : 0), 0, slots);
}

// Found once per ball and kept: asked for several times a frame.
BallLauncher* TableBallRack::launcherOf(std::size_t i) {
    engine::GameObject* ball = balls[i].get();
    if (!ball || !ball->activeInHierarchy()) return nullptr;
    if (launchers_.size() != balls.size()) launchers_.resize(balls.size());
    BallLauncher* kept = launchers_[i].get();
    if (kept && kept->gameObject() == ball) return kept;
    BallLauncher* found = ball->GetComponent<BallLauncher>();
    launchers_[i] = engine::Ref<BallLauncher>(found);
    return found;
}

// Each ball's launcher while its ball is out, once a frame: nothing the rack does to one ball
// switches another on or off, but a ball brought back is looked at again.
void TableBallRack::findLaunchers() {
    launchersNow_.resize(balls.size());
    for (std::size_t i = 0; i < balls.size(); ++i) launchersNow_[i] = launcherOf(i);
}

void TableBallRack::LateUpdate() {
    const GameManager* manager = GameManager::ins.get();
    if (!manager) return;
    const int wanted = BallsOnTable(manager->ballsleft, static_cast<int>(balls.size()), handHoldsABall(*manager));
    findLaunchers();
    bringBackGoneBalls(wanted);
    int laidOut = 0;
    for (BallLauncher* launcher : launchersNow_) {
        if (!launcher || !launcher->shoot) continue;
        launcher->setOnTable(laidOut < wanted);
        ++laidOut;
    }
}

void TableBallRack::bringBackGoneBalls(int wanted) {
    int resting = 0;
    for (const BallLauncher* launcher : launchersNow_)
        if (launcher && launcher->shoot) ++resting;
    for (std::size_t i = 0; i < launchersNow_.size(); ++i) {
        if (resting >= wanted) return;
        BallLauncher* launcher = launchersNow_[i];
        if (!launcher || !gone(*launcher)) continue;
        launcher->AddBall();
        ++resting;
        findLaunchers();
    }
}

void TableBallRack::reflect(engine::Reflector<TableBallRack>& r) {
    r.field("balls", &TableBallRack::balls);
}
