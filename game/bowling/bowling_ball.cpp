/*
 * Reacts to what the ball hits: the wall whose name equals MyConstants::nameOfWall is reported to
 * the mini game, and other breakable walls give a buzz and a sound.
 */
#include "game/bowling/bowling_ball.h"

#include "engine/object/game_object.h"
#include "engine/physics/collision.h"
#include "engine/platform/platform.h"
#include "engine/runtime/engine.h"
#include "game/bowling/bowling_mini_game.h"
#include "game/core/my_constants.h"
#include "game/core/sound_names.h"
#include "game/play/play_feedback.h"

namespace {
constexpr float kWaitDelay = 4.0f;
constexpr const char* kUntagged = "Untagged";
}  // namespace

void BowlingBall::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other) return;
    // Tested before the tag, because the paying wall can carry the breakable tag too.
    if (other->name() == MyConstants::nameOfWall) {
        if (BowlingMiniGame* game = BowlingMiniGame::instance.get()) game->WallReached();
        Invoke("Wait", kWaitDelay, [this] { Wait(); });
    } else if (other->CompareTag(BowlingMiniGame::kBreakableTag)) {
        // Dropping the tag first makes later contacts with this wall fail the tag test, so the
        // effects do not repeat.
        other->setTag(kUntagged);
        engine().platform().Haptic(engine::HapticImpact::Medium);
        game::play::playEffect(sounds::kWallBreak);
    }
}
