#pragma once
// When the "drag a ball" line of the head-up bar shows: the ready ball of the swipe has been
// away for longer than its pause between two throws (a revive brings back the table balls
// only) while table balls lie ready and the level is still being played.
namespace game::play {

class DragBallHint {
public:
    // Longer than the ready ball's 0.5 s away after each throw, so the line never flickers.
    static constexpr float kShowAfter = 1.0f;
    static constexpr const char* kText = "drag a ball";

    // One frame of dt seconds; true while the line shows.
    bool update(float dt, bool readyBallShown, bool tableBallShown, bool playing);

private:
    float readyAwayFor_ = 0.0f;
};

}  // namespace game::play
