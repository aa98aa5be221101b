/*
 * Sums the time the ready ball is hidden, starting again from zero whenever it shows.
 */
#include "game/play/drag_ball_hint.h"

namespace game::play {

bool DragBallHint::update(float dt, bool readyBallShown, bool tableBallShown, bool playing) {
    readyAwayFor_ = readyBallShown ? 0.0f : readyAwayFor_ + dt;
    return playing && tableBallShown && readyAwayFor_ > kShowAfter;
}

}  // namespace game::play
