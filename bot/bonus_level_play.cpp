/*
 * Plays the bonus level from its offer to the collected reward, clicking through a Hand as a
 * player would. Three stages run strictly in order: get a video and watch it to its end, tap when
 * the moving knob is about to cross the middle, then collect. Each stage waits for the panel that
 * the next one needs, and the first to fail ends the play with its reason in the result. The coins
 * are measured as a change in the balance, so the reading before the tap must come before the one
 * taken at collection.
 */
#include "bot/bonus_level_play.h"

#include <cmath>
#include <functional>
#include <utility>

#include "bot/hand.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "game/bowling/bowling_mini_game.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/ui_manager.h"
#include "game/economy/no_video_alert_dialog_manager.h"

namespace bot {
namespace {

constexpr const char* kYes = "PersistentUI/bonus_level/Card/YesButton";
constexpr const char* kTap = "PersistentUI/bonus_level_taptoshoot/Controls/TapButton";
constexpr const char* kCollect = "PersistentUI/bonus_level_gave_reward/Card/CollectButton";

// Right after start the video may not have loaded: the game says so, and the player tries again.
constexpr int kVideoAttempts = 5;
// In seconds, and spent up to twice per attempt, on the video and on the pause before retrying:
// five attempts wait at most 5 x (3 + 3) = 30 seconds, clicks aside.
constexpr double kVideoWait = 3.0;
constexpr double kLaneLimit = 40.0;
constexpr double kKnobLimit = 3.0;
// Tap to roll (2 s), the roll itself, the coins' flight.
constexpr double kRollLimit = 15.0;
constexpr double kBackLimit = 5.0;
// The tap lands a couple of frames after the look; aim that far ahead, inside the x5 band.
constexpr float kBestBandHalf = 20.0f;
constexpr int kFramesPerTap = 2;

int balance() { return MyConstants::GetScore(MyConstants::totalCoinsPref); }

class BonusLevelPlay {
public:
    BonusLevelPlay(engine::Engine& engine, Hand& hand) : engine_(engine), hand_(hand) {}

    BonusLevelResult play() {
        // The && chain stops at the first stage that returns false, so a later stage never runs on
        // a screen that was not reached.
        const bool through = watchTheVideo() && tapOnTheBestBand() && collect();
        if (!through && result_.error.empty()) result_.error = "the bonus level did not finish";
        return result_;
    }

private:
    // Always returns false, so a stage can record its reason and leave in one statement.
    bool fail(std::string text) {
        result_.error = std::move(text);
        return false;
    }

    bool click(const std::string& path) {
        if (std::string problem = hand_.click(path); !problem.empty()) return fail(std::move(problem));
        return true;
    }

    bool adShowing() const { return hand_.testAdShowing(); }

    // A rewarded video pays only when watched to its end.
    bool closeTheVideo() {
        if (std::string problem = hand_.watchTestAdToItsEnd(); !problem.empty())
            return fail("the bonus level's video: " + problem);
        return true;
    }

    bool watchTheVideo() {
        const auto lane = [] { return UI_Manager::IsOpen(panels::kBonusLevelTapToShoot); };
        // The condition looks for the video again after each pause, so one that comes up late ends
        // the loop instead of getting another click on the offer beneath it.
        for (int attempt = 0; attempt < kVideoAttempts && !adShowing(); ++attempt) {
            if (!UI_Manager::IsOpen(panels::kBonusLevel)) return fail("the bonus offer went before its video");
            if (!click(kYes)) return false;
            if (hand_.waitUntil([&] { return adShowing(); }, kVideoWait)) break;
            // Not loaded yet: the no-video dialog's OK, then again a little later.
            if (const auto* ok = engine_.world().FindObjectOfType<NoVideoAlertDialogManager>();
                ok && ok->gameObject()->activeInHierarchy() && !click(engine_.world().PathOf(ok->gameObject())))
                return false;
            hand_.wait(kVideoWait);
        }
        if (!adShowing()) return fail("clicking " + std::string(kYes) + " did not lead to a video");
        if (!closeTheVideo()) return false;
        if (hand_.waitUntil(lane, kLaneLimit)) return true;
        return fail("the bonus level's video did not lead to the lane");
    }

    // Watches the knob and taps when it will be over the x5 band.
    bool tapOnTheBestBand() {
        const BowlingMiniGame* game = BowlingMiniGame::OnScreen();
        const engine::GameObject* knob = game ? game->nobSlider.get() : nullptr;
        if (!knob) return fail("the bowling lane has no knob");
        float last = knob->transform().localPosition().x;
        const auto overBest = [&] {
            const float now = knob->transform().localPosition().x;
            // Extrapolates from the movement since the last call. With x going from -48 to -36,
            // the step is 12 and ahead is -36 + 2 x 12 = -12, inside the 20 either side of zero,
            // so the tap goes out now.
            const float ahead = now + (now - last) * kFramesPerTap;
            last = now;
            return std::fabs(ahead) < kBestBandHalf;
        };
        // A knob that stands still is tapped where it stands.
        hand_.waitUntil(overBest, kKnobLimit);
        // Read after the video and before the tap, so that only coins booked from the tap on count
        // as winnings.
        before_ = balance();
        if (!click(kTap)) return false;
        result_.multiplier = MyConstants::rewardXCoins;
        if (hand_.waitUntil([] { return UI_Manager::IsOpen(panels::kBonusLevelGaveReward); }, kRollLimit)) return true;
        return fail("the bowling ball paid nothing");
    }

    bool collect() {
        hand_.waitUntil([&] { return hand_.shown(kCollect); }, kRollLimit);
        // Taken before the click on the collect button, so it holds what was booked by the time
        // that button showed.
        result_.coins = balance() - before_;
        if (!click(kCollect)) return false;
        const auto back = [] {
            return !UI_Manager::IsOpen(panels::kBonusLevelTapToShoot) && !UI_Manager::IsOpen(panels::kBonusLevel);
        };
        if (hand_.waitUntil(back, kBackLimit)) return true;
        return fail(std::string("clicking ") + kCollect + " did not lead back to the level-complete screen");
    }

    engine::Engine& engine_;
    Hand& hand_;
    BonusLevelResult result_;
    int before_ = 0;
};

}  // namespace

BonusLevelResult PlayBonusLevel(engine::Engine& engine, Hand& hand) { return BonusLevelPlay(engine, hand).play(); }

// A multiplier of 3 and 150 coins give "bonus level: x3 +150 coins"; the error is left out, so
// callers check it first.
std::string describe(const BonusLevelResult& result) {
    return "bonus level: x" + std::to_string(result.multiplier) + " +" + std::to_string(result.coins) + " coins";
}

}  // namespace bot
