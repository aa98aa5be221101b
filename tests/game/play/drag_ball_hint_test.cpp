// The "drag a ball" line: only once the ready ball has stayed away longer than its pause
// between throws, and only while table balls lie ready in a level still being played.
#include <gtest/gtest.h>

#include "game/play/drag_ball_hint.h"

namespace {

using game::play::DragBallHint;

TEST(DragBallHintTest, ShowsOnlyWhenTheReadyBallStaysAwayWhileTableBallsLieReady) {
    struct Case {
        const char* what;
        bool ready, table, playing;
        float awayFor;
        bool shown;
    } cases[] = {
        {"after a revive: table balls only", false, true, true, 1.2f, true},
        {"the pause between two throws", false, true, true, 0.6f, false},
        {"the ready ball is back", true, true, true, 5.0f, false},
        {"no table ball either", false, false, true, 5.0f, false},
        {"the level is decided", false, true, false, 5.0f, false},
    };
    for (const auto& c : cases) {
        DragBallHint hint;
        bool shown = false;
        for (float t = 0.0f; t < c.awayFor; t += 0.1f) shown = hint.update(0.1f, c.ready, c.table, c.playing);
        EXPECT_EQ(shown, c.shown) << c.what;
    }
}

TEST(DragBallHintTest, TheReadyBallComingBackStartsTheWaitAgain) {
    DragBallHint hint;
    for (int i = 0; i < 15; ++i) hint.update(0.1f, false, true, true);
    EXPECT_TRUE(hint.update(0.1f, false, true, true));
    EXPECT_FALSE(hint.update(0.1f, true, true, true));
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(hint.update(0.1f, false, true, true)) << i;
}

}  // namespace
