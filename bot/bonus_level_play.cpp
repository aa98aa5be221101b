#include "bot/bonus_level_play.h"

#include <cmath>
#include <functional>
#include <utility>

#include "bot/finger.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "game/ads/ad_overlay.h"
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
constexpr const char* kAdPanel = "AdOverlay/FullscreenAd";
constexpr const char* kAdClose = "AdOverlay/FullscreenAd/Close";
constexpr const char* kTouchGuard = "AdOverlay/TouchGuard";

// Right after start the video may not have loaded: the game says so, and the player tries again.
constexpr int kVideoAttempts = 5;
constexpr double kVideoWait = 3.0;
constexpr double kAdLimit = 40.0;
constexpr double kKnobLimit = 3.0;
// Tap to roll (2 s), the roll itself, the coins' flight.
constexpr double kRollLimit = 15.0;
constexpr double kBackLimit = 5.0;
// The tap lands a couple of frames after the look; aim that far ahead, inside the x5 band.
constexpr float kBestBandHalf = 20.0f;
constexpr int kFramesPerTap = 2;

bool stepUntil(engine::Engine& engine, double limitSeconds, const std::function<bool()>& done) {
    const double until = engine.clock().time() + limitSeconds;
    while (!done() && engine.clock().time() < until) engine.StepFrames(1);
    return done();
}

bool shown(engine::Engine& engine, const char* path) {
    const engine::GameObject* object = engine.world().FindByPath(path);
    return object && object->activeInHierarchy();
}

int balance() { return MyConstants::GetScore(MyConstants::totalCoinsPref); }

class BonusLevelPlay {
public:
    BonusLevelPlay(engine::Engine& engine, Finger& finger) : engine_(engine), finger_(finger) {}

    BonusLevelResult play() {
        const bool through = watchTheVideo() && tapOnTheBestBand() && collect();
        if (!through && result_.error.empty()) result_.error = "the bonus level did not finish";
        return result_;
    }

private:
    bool fail(std::string text) {
        result_.error = std::move(text);
        return false;
    }

    bool click(const char* path) {
        if (const std::string problem = finger_.click(path); !problem.empty())
            return fail(std::string("cannot click ") + path + ": " + problem);
        return true;
    }

    bool adShowing() const { return shown(engine_, kAdPanel); }

    // A rewarded video pays only when watched to its end: the overlay says when that is.
    bool closeTheVideo() {
        const auto mayClose = [&] {
            const engine::GameObject* root = engine_.world().FindByPath("AdOverlay");
            const AdOverlay* overlay = root ? root->GetComponent<AdOverlay>() : nullptr;
            const std::string says = overlay && overlay->countdownText ? overlay->countdownText->text : "";
            return !adShowing() || says.find("lose the ad") != std::string::npos;
        };
        if (!stepUntil(engine_, kAdLimit, mayClose)) return fail("the bonus level's video never let itself be closed");
        if (adShowing() && !click(kAdClose)) return false;
        stepUntil(engine_, kAdLimit, [&] { return !shown(engine_, kTouchGuard); });
        return true;
    }

    bool watchTheVideo() {
        const auto lane = [] { return UI_Manager::IsOpen(panels::kBonusLevelTapToShoot); };
        for (int attempt = 0; attempt < kVideoAttempts && !adShowing(); ++attempt) {
            if (!UI_Manager::IsOpen(panels::kBonusLevel)) return fail("the bonus offer went before its video");
            if (!click(kYes)) return false;
            if (stepUntil(engine_, kVideoWait, [&] { return adShowing(); })) break;
            // Not loaded yet: the no-video dialog's OK, then again a little later.
            if (const auto* ok = engine_.world().FindObjectOfType<NoVideoAlertDialogManager>();
                ok && ok->gameObject()->activeInHierarchy() && !click(engine_.world().PathOf(ok->gameObject()).c_str()))
                return false;
            finger_.wait(kVideoWait);
        }
        if (!adShowing()) return fail("clicking " + std::string(kYes) + " did not lead to a video");
        if (!closeTheVideo()) return false;
        if (stepUntil(engine_, kAdLimit, lane)) return true;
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
            const float ahead = now + (now - last) * kFramesPerTap;
            last = now;
            return std::fabs(ahead) < kBestBandHalf;
        };
        // A knob that stands still is tapped where it stands.
        stepUntil(engine_, kKnobLimit, overBest);
        before_ = balance();
        if (!click(kTap)) return false;
        result_.multiplier = MyConstants::rewardXCoins;
        if (stepUntil(engine_, kRollLimit, [] { return UI_Manager::IsOpen(panels::kBonusLevelGaveReward); })) return true;
        return fail("the bowling ball paid nothing");
    }

    bool collect() {
        stepUntil(engine_, kRollLimit, [&] { return shown(engine_, kCollect); });
        result_.coins = balance() - before_;
        if (!click(kCollect)) return false;
        const auto back = [] {
            return !UI_Manager::IsOpen(panels::kBonusLevelTapToShoot) && !UI_Manager::IsOpen(panels::kBonusLevel);
        };
        if (stepUntil(engine_, kBackLimit, back)) return true;
        return fail(std::string("clicking ") + kCollect + " did not lead back to the level-complete screen");
    }

    engine::Engine& engine_;
    Finger& finger_;
    BonusLevelResult result_;
    int before_ = 0;
};

}  // namespace

BonusLevelResult PlayBonusLevel(engine::Engine& engine, Finger& finger) { return BonusLevelPlay(engine, finger).play(); }

std::string describe(const BonusLevelResult& result) {
    return "bonus level: x" + std::to_string(result.multiplier) + " +" + std::to_string(result.coins) + " coins";
}

}  // namespace bot
