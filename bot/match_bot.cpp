#include "bot/match_bot.h"

#include "bot/start_up.h"
#include <cstdio>
#include <functional>
#include <ostream>

#include "bot/finger.h"
#include "bot/start_up.h"
#include "engine/camera/camera.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/ad_overlay.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/scene_names.h"
#include "game/core/ui_manager.h"
#include "game/economy/no_video_alert_dialog_manager.h"
#include "game/match/multiplayer_ball.h"
#include "game/match/multiplayer_collider.h"
#include "game/match/multiplayer_manager.h"
#include "game/match/multiplayer_ui_manager.h"
#include "game/scenes/game_setup.h"

namespace bot {
namespace {

constexpr double kTick = 0.1;
constexpr double kMenuLimit = 30.0;
constexpr double kSearchLimit = 15.0;
constexpr double kAdLimit = 40.0;
// A video asked for before it has loaded: how long to wait for it, how often to try.
constexpr double kNoVideoWait = 1.5;
constexpr double kVideoRetrySeconds = 3.0;
constexpr int kVideoAttempts = 5;
constexpr double kInterstitialWait = 6.0;
constexpr int kStakeAttempts = 3;
constexpr double kMatchLimit = 400.0;
constexpr double kFlickSeconds = 0.05;

constexpr const char* kMatchButton = "PersistentUI/BottomBarPanel/MultiplayerButton";
constexpr const char* kStakeButton = "PersistentUI/multiplayer_popup/Card/PlayButton";
constexpr const char* kVideoButton = "PersistentUI/multiplayer_popup/Card/InsufficientCoinsPanel/VideoButton";
constexpr const char* kHomeButton = "PersistentUI/multiplayer_popup/Card/HomeButton";
constexpr const char* kAdPanel = "AdOverlay/FullscreenAd";
constexpr const char* kTouchGuard = "AdOverlay/TouchGuard";
constexpr const char* kAdClose = "AdOverlay/FullscreenAd/Close";
constexpr const char* kInSceneAd = "AdsCanvas/InSceneAd";
constexpr const char* kInSceneAdClose = "AdsCanvas/InSceneAd/Card/CloseButton";

bool stepUntil(engine::Engine& engine, const std::function<bool()>& done, double limit) {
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
    if (const engine::GameObject* set = referee.instiatedLevelObject.get())
        for (const auto& can : set->children())
            if (can->CompareTag(MultiplayerCollider::kCanTag)) {
                sum += can->transform().position();
                ++n;
            }
    const float x = n > 0 ? sum.x / static_cast<float>(n) : 0.0f;
    return {x, -2.5f, MultiplayerBall::kAimDepth};
}

bool readyToThrow(const MultiplayerManager& referee, const MultiplayerBall& ball) {
    return MyConstants::isPlayerTurn && ball.shoot && !ball.shootBall && referee.mainCamera &&
           referee.mainCamera->activeInHierarchy() && !UI_Manager::IsOpen(panels::kMultiplayerPopup);
}

bool menuUp(engine::Engine& engine) {
    return engine.scenes().activeSceneIndex() == scenes::kMainIndex && UI_Manager::IsOpen(panels::kMainMenu);
}

bool matchUp(engine::Engine& engine) {
    return engine.scenes().activeSceneIndex() == scenes::kMultiplayerIndex && MultiplayerManager::instance &&
           MultiplayerBall::instance;
}

int balance() { return MyConstants::GetScore(MyConstants::totalCoinsPref); }

class MatchBot {
public:
    MatchBot(engine::Engine& engine, std::ostream& out) : engine_(engine), out_(out), finger_(engine) {}

    int run(int matches);

private:
    void error(const std::string& text) {
        ++failedClicks_;
        out_ << "autoplay: error: " << text << '\n' << std::flush;
    }
    bool clickAndWait(const char* path, const char* expected, const std::function<bool()>& arrived, double limit);
    bool adShowing() const {
        const engine::GameObject* panel = engine_.world().FindByPath(kAdPanel);
        return panel && panel->activeInHierarchy();
    }
    // A test ad over the game: wait until it may be closed, then close it as a player would.
    bool closeAd();
    // The in-scene ad a long while without a touch brings up, closed as a player would.
    bool closeInSceneAd();
    bool payTheStake();
    bool watchVideo();
    const engine::GameObject* noVideoOk() const;
    bool enterMatch();
    MatchOutcome playMatch();
    bool goHome();

    engine::Engine& engine_;
    std::ostream& out_;
    Finger finger_;
    int failedClicks_ = 0;
};

bool MatchBot::clickAndWait(const char* path, const char* expected, const std::function<bool()>& arrived,
                            double limit) {
    if (const std::string problem = finger_.click(path); !problem.empty()) {
        error(std::string("cannot click ") + path + ": " + problem);
        return false;
    }
    if (stepUntil(engine_, arrived, limit)) return true;
    error(std::string("clicking ") + path + " did not lead to " + expected);
    return false;
}

bool MatchBot::closeAd() {
    // The overlay tells when the ad may go (a rewarded video: once its reward is earned).
    const auto mayClose = [&] {
        if (!adShowing()) return true;
        const engine::GameObject* root = engine_.world().FindByPath("AdOverlay");
        const AdOverlay* overlay = root ? root->GetComponent<AdOverlay>() : nullptr;
        const std::string says = overlay && overlay->countdownText ? overlay->countdownText->text : "";
        return says.find("lose the ad") != std::string::npos;
    };
    if (!stepUntil(engine_, mayClose, kAdLimit)) {
        error("the test ad never let itself be closed");
        return false;
    }
    if (adShowing() && !clickAndWait(kAdClose, "the game again", [&] { return !adShowing(); }, kMenuLimit)) return false;
    // A closed ad keeps the touches a moment longer, so a late tap lands on nothing.
    stepUntil(engine_, [&] {
        const engine::GameObject* guard = engine_.world().FindByPath(kTouchGuard);
        return !guard || !guard->activeInHierarchy();
    }, kMenuLimit);
    return true;
}

bool MatchBot::closeInSceneAd() {
    // The full-screen ad draws over the in-scene one.
    if (adShowing() && !closeAd()) return false;
    const engine::GameObject* panel = engine_.world().FindByPath(kInSceneAd);
    if (!panel || !panel->activeInHierarchy()) return true;
    return clickAndWait(kInSceneAdClose, "the game again", [panel] { return !panel->activeInHierarchy(); }, kMenuLimit);
}

// Short of the stake: the panel offers a video for coins; watch it to the end.
// Right after start the video may not have loaded yet: the game says so, and the player tries
// again a little later.
bool MatchBot::watchVideo() {
    const MultiplayerUIManager* screens = MultiplayerUIManager::instance.get();
    const auto offerShown = [&] { return screens && screens->InsufficientCoinsPanel && screens->InsufficientCoinsPanel->activeInHierarchy(); };
    for (int attempt = 1; attempt < kVideoAttempts; ++attempt) {
        // A test ad coming up on the way home takes the press: close it first.
        if (adShowing() && !closeAd()) return false;
        // The stake button brings up the offer, also after the no-video dialog took it away.
        if (!offerShown() && (!finger_.click(kStakeButton).empty() || !stepUntil(engine_, offerShown, kNoVideoWait))) continue;
        if (const std::string problem = finger_.click(kVideoButton); !problem.empty()) break;
        if (stepUntil(engine_, [&] { return adShowing(); }, kNoVideoWait)) return true;
        if (const engine::GameObject* ok = noVideoOk(); ok && !finger_.click(engine_.world().PathOf(ok)).empty()) break;
        engine_.StepSeconds(kVideoRetrySeconds);
    }
    if (!offerShown() && !clickAndWait(kStakeButton, "the video offer", offerShown, kMenuLimit)) return false;
    return clickAndWait(kVideoButton, "a video", [&] { return adShowing(); }, kAdLimit);
}

// The no-video dialog's OK button carries its manager.
const engine::GameObject* MatchBot::noVideoOk() const {
    const auto* ok = engine_.world().FindObjectOfType<NoVideoAlertDialogManager>();
    return ok ? ok->gameObject() : nullptr;
}

bool MatchBot::payTheStake() {
    const MultiplayerUIManager* screens = MultiplayerUIManager::instance.get();
    const int stake = screens ? screens->betAmount : 0;
    while (balance() < stake) {
        const int before = balance();
        if (!watchVideo()) return false;
        if (!closeAd() || !stepUntil(engine_, [&] { return balance() > before; }, kAdLimit)) {
            error("the video paid nothing");
            return false;
        }
    }
    return true;
}

bool MatchBot::enterMatch() {
    if (!closeInSceneAd()) return false;
    if (!clickAndWait(kMatchButton, "the stake panel", [] { return UI_Manager::IsOpen(panels::kMultiplayerPopup); },
                      kMenuLimit))
        return false;
    const MultiplayerUIManager* screens = MultiplayerUIManager::instance.get();
    if (screens && balance() < screens->betAmount) {
        if (!payTheStake()) return false;
        // The offer puts itself away a while after the video.
        stepUntil(engine_, [&] { return !screens->InsufficientCoinsPanel->activeInHierarchy(); }, kAdLimit);
    }
    // A full-screen ad coming up between press and release swallows the click: press again.
    const auto searching = [&] { return screens && screens->rematchButton && !screens->rematchButton->activeSelf(); };
    for (int attempt = 0; attempt < kStakeAttempts && !searching(); ++attempt) {
        if (!closeInSceneAd()) return false;
        if (const std::string problem = finger_.click(kStakeButton); !problem.empty()) {
            error(std::string("cannot click ") + kStakeButton + ": " + problem);
            return false;
        }
        stepUntil(engine_, searching, 1.0);
    }
    if (stepUntil(engine_, [&] { return matchUp(engine_); }, kSearchLimit)) return true;
    error(std::string("clicking ") + kStakeButton + " did not lead to the match");
    return false;
}

MatchOutcome MatchBot::playMatch() {
    MatchOutcome outcome;
    const double start = engine_.clock().time();
    const auto over = [] { return UI_Manager::IsOpen(panels::kMultiplayerPopup); };
    for (double t = 0.0; t < kMatchLimit && !over(); t += kTick) {
        MultiplayerManager* referee = MultiplayerManager::instance.get();
        MultiplayerBall* ball = MultiplayerBall::instance.get();
        const engine::Camera* camera = engine::Camera::main();
        if (!closeInSceneAd()) break;
        if (referee && ball && camera && readyToThrow(*referee, *ball)) {
            const glm::vec3 from = camera->WorldToScreenPoint(ball->transform().position());
            const glm::vec3 to = camera->WorldToScreenPoint(aimPoint(*referee));
            finger_.drag({from.x, from.y}, {to.x, to.y}, kFlickSeconds, 0.0);
        }
        engine_.StepSeconds(kTick);
    }
    outcome.decided = over();
    outcome.playerScore = MyConstants::playerScore_Multiplayer;
    outcome.opponentScore = MyConstants::opponentScore_Multiplayer;
    outcome.won = outcome.decided && outcome.playerScore >= outcome.opponentScore;
    outcome.stages = MyConstants::playerProgressLevelCounter_Multiplayer;
    outcome.seconds = engine_.clock().time() - start;
    return outcome;
}

bool MatchBot::goHome() {
    if (!closeInSceneAd()) return false;
    if (!clickAndWait(kHomeButton, "the menu", [&] { return menuUp(engine_); }, kMenuLimit)) return false;
    // The way home asks for an interstitial, which comes up once the SDK has it.
    stepUntil(engine_, [&] { return adShowing(); }, kInterstitialWait);
    return !adShowing() || closeAd();
}

int MatchBot::run(int matches) {
    if (engine_.scenes().activeSceneIndex() < 0) StartGame(engine_);
    if (const std::string problem = AnswerStartUpQuestions(engine_, finger_, kMenuLimit); !problem.empty()) error(problem);
    if (!stepUntil(engine_, [&] { return menuUp(engine_); }, kMenuLimit)) {
        out_ << "autoplay: the menu never came up\n";
        return 1;
    }
    engine_.StepSeconds(0.5);
    int won = 0, lost = 0;
    bool going = true;
    for (int i = 1; going && i <= matches; ++i) {
        if (!enterMatch()) break;
        const MatchOutcome outcome = playMatch();
        out_ << describe(i, outcome) << '\n' << std::flush;
        going = outcome.decided;
        if (outcome.decided) (outcome.won ? won : lost)++;
        if (going && i < matches) going = goHome();
    }
    out_ << "autoplay: " << won << " won, " << lost << " lost of " << matches << '\n';
    if (failedClicks_ > 0) out_ << "autoplay: " << failedClicks_ << " failed clicks\n";
    return won + lost == matches && failedClicks_ == 0 ? 0 : 1;
}

}  // namespace

std::string describe(int number, const MatchOutcome& o) {
    char time[32];
    std::snprintf(time, sizeof time, "%.1f", o.seconds);
    const char* result = !o.decided ? "stuck" : o.won ? "won" : "lost";
    return "match " + std::to_string(number) + ": " + result + " " + std::to_string(o.playerScore) + "-" +
           std::to_string(o.opponentScore) + " stages=" + std::to_string(o.stages) + " time=" + time + "s";
}

int RunMatchAutoplay(engine::Engine& engine, int matches, std::ostream& out) {
    MatchBot bot(engine, out);
    return bot.run(matches);
}

}  // namespace bot
