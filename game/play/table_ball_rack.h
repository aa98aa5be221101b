#pragma once
// Keeps the table honest: the balls lying on the table plus the one in hand never outnumber the
// balls left. A throw that leaves fewer takes a table ball away; a revive or a green can that
// gives balls back puts them on the table again.
#include <cstddef>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"

class BallLauncher;
class FlickShoot;
class GameManager;

class TableBallRack : public engine::Component {
    TT_COMPONENT(TableBallRack)
public:
    // In the order they are filled: the ones next to the ready ball first.
    std::vector<engine::Ref<engine::GameObject>> balls;

    // How many table balls may lie out with this many balls left, one kept for the hand while
    // it holds the ready ball.
    static int BallsOnTable(int ballsLeft, int slots, bool handHolds);

    void LateUpdate() override;

    static void reflect(engine::Reflector<TableBallRack>& r);

private:
    void bringBackGoneBalls(int wanted);
    BallLauncher* launcherOf(std::size_t i);
    bool handHoldsABall(const GameManager& manager);
    void findLaunchers();

    std::vector<engine::Ref<BallLauncher>> launchers_;
    engine::Ref<FlickShoot> flick_;
    // This frame's, from findLaunchers.
    std::vector<BallLauncher*> launchersNow_;
};
