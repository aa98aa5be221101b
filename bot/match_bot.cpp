#include "bot/match_bot.h"

#include <cstdio>
#include <functional>
#include <ostream>

#include "bot/hand.h"
#include "bot/start_up.h"
#include "engine/camera/camera.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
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

// The match bot looks at the game this often while it waits.
constexpr double kTick = 0.1;
constexpr double kMenuLimit = 30.0;
constexpr double kSearchLimit = 15.0;
constexpr double kAdLimit = 40.0;
// A video asked for before it has loaded: how long to wait for it, how often to try.
constexpr double kNoVideoWait = 1.5;
constexpr double kVideoRetrySeconds = 3.0;
constexpr int kMatchVideoAttempts = 5;
constexpr double kInterstitialWait = 6.0;
constexpr int kStakeAttempts = 3;
constexpr double kMatchLimit = 400.0;
constexpr double kFlickSeconds = 0.05;

constexpr const char* kMatchButton = "PersistentUI/BottomBarPanel/MultiplayerButton";
constexpr const char* kStakeButton = "PersistentUI/multiplayer_popup/Card/PlayButton";
constexpr const char* kVideoButton = "PersistentUI/multiplayer_popup/Card/InsufficientCoinsPanel/VideoButton";
constexpr const char* kHomeButton = "PersistentUI/multiplayer_popup/Card/HomeButton";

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

bool matchMenuUp(engine::Engine& engine) {
    return engine.scenes().activeSceneIndex() == scenes::kMainIndex && UI_Manager::IsOpen(panels::kMainMenu);
}

bool matchUp(engine::Engine& engine) {
    return engine.scenes().activeSceneIndex() == scenes::kMultiplayerIndex && MultiplayerManager::instance &&
           MultiplayerBall::instance;
}

int matchBalance() { return MyConstants::GetScore(MyConstants::totalCoinsPref); }

class MatchBot {
public:
    MatchBot(engine::Engine& engine, std::ostream& out)
        : engine_(engine),
          out_(out),
          hand_(engine, HandHabits{.lookEvery = kTick, .watchAdsToTheEnd = true, .pauseAfterClosing = 0.0}) {}

    int run(int matches);

private:
    void error(const std::string& text) {
        ++failedClicks_;
        out_ << "autoplay: error: " << text << '\n' << std::flush;
    }
    // False, after the error, when there is one.
    bool succeeded(const std::string& problem) {
        if (problem.empty()) return true;
        error(problem);
        return false;
    }
    bool clickAndWait(const char* path, const char* expected, const std::function<bool()>& arrived, double limit) {
        return succeeded(hand_.clickAndWaitFor(path, expected, arrived, limit));
    }
    bool adShowing() const { return hand_.testAdShowing(); }
    // A test ad over the game: it waits until the ad may be closed, then closes it as a player would.
    bool closeAd() { return succeeded(hand_.closeTestAd()); }
    // The test ad, then what a long while without a touch brings up, and any other prompt.
    bool clearTheScreen() { return succeeded(hand_.clearTheScreen()); }
    bool payTheStake();
    bool watchVideo();
    const engine::GameObject* noVideoOk() const;
    bool enterMatch();
    MatchOutcome playMatch();
    bool goHome();

    engine::Engine& engine_;
    std::ostream& out_;
    Hand hand_;
    int failedClicks_ = 0;
};

// Short of the stake: the panel offers a video for coins; watch it to the end.
// Right after start the video may not have loaded yet: the game says so, and the player tries
// again a little later.
bool MatchBot::watchVideo() {
    const MultiplayerUIManager* screens = MultiplayerUIManager::instance.get();
    const auto offerShown = [&] { return screens && screens->InsufficientCoinsPanel && screens->InsufficientCoinsPanel->activeInHierarchy(); };
    for (int attempt = 1; attempt < kMatchVideoAttempts; ++attempt) {
        // A test ad coming up on the way home takes the press: close it first.
        if (adShowing() && !closeAd()) return false;
        // The stake button brings up the offer, also after the no-video dialog took it away.
        if (!offerShown() && (!hand_.click(kStakeButton).empty() || !hand_.waitUntil(offerShown, kNoVideoWait))) continue;
        if (const std::string problem = hand_.click(kVideoButton); !problem.empty()) break;
        if (hand_.waitUntil([&] { return adShowing(); }, kNoVideoWait)) return true;
        if (const engine::GameObject* ok = noVideoOk(); ok && !hand_.click(engine_.world().PathOf(ok)).empty()) break;
        hand_.wait(kVideoRetrySeconds);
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
    while (matchBalance() < stake) {
        const int before = matchBalance();
        if (!watchVideo()) return false;
        if (!closeAd() || !hand_.waitUntil([&] { return matchBalance() > before; }, kAdLimit)) {
            error("the video paid nothing");
            return false;
        }
    }
    return true;
}

bool MatchBot::enterMatch() {
    if (!clearTheScreen()) return false;
    if (!clickAndWait(kMatchButton, "the stake panel", [] { return UI_Manager::IsOpen(panels::kMultiplayerPopup); },
                      kMenuLimit))
        return false;
    const MultiplayerUIManager* screens = MultiplayerUIManager::instance.get();
    if (screens && matchBalance() < screens->betAmount) {
        if (!payTheStake()) return false;
        // The offer puts itself away a while after the video.
        hand_.waitUntil([&] { return !screens->InsufficientCoinsPanel->activeInHierarchy(); }, kAdLimit);
    }
    // A full-screen ad coming up between press and release swallows the click: press again.
    const auto searching = [&] { return screens && screens->rematchButton && !screens->rematchButton->activeSelf(); };
    for (int attempt = 0; attempt < kStakeAttempts && !searching(); ++attempt) {
        if (!clearTheScreen() || !succeeded(hand_.click(kStakeButton))) return false;
        hand_.waitUntil(searching, 1.0);
    }
    if (hand_.waitUntil([&] { return matchUp(engine_); }, kSearchLimit)) return true;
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
        if (!clearTheScreen()) break;
        if (referee && ball && camera && readyToThrow(*referee, *ball)) {
            const glm::vec3 from = camera->WorldToScreenPoint(ball->transform().position());
            const glm::vec3 to = camera->WorldToScreenPoint(aimPoint(*referee));
            hand_.finger().drag({from.x, from.y}, {to.x, to.y}, kFlickSeconds, 0.0);
        }
        hand_.wait(kTick);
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
    if (!clearTheScreen()) return false;
    if (!clickAndWait(kHomeButton, "the menu", [&] { return matchMenuUp(engine_); }, kMenuLimit)) return false;
    // The way home asks for an interstitial, which comes up once the SDK has it.
    hand_.waitUntil([&] { return adShowing(); }, kInterstitialWait);
    return !adShowing() || closeAd();
}

int MatchBot::run(int matches) {
    if (engine_.scenes().activeSceneIndex() < 0) StartGame(engine_);
    succeeded(AnswerStartUpQuestions(engine_, hand_, kMenuLimit));
    if (!hand_.waitUntil([&] { return matchMenuUp(engine_); }, kMenuLimit)) {
        out_ << "autoplay: the menu never came up\n";
        return 1;
    }
    hand_.wait(0.5);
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
