/*
 * Plays levels without a person by feeding pointer input to the running engine. RunAutoplay brings
 * a level up, lets LevelBot play it until it is decided, prints the outcome and moves on through
 * the same buttons a player would press. All waiting is done by stepping the engine from here, so
 * any step can destroy or replace game objects. That is why GameManager::ins is fetched again
 * after waits, and why raw object pointers are not followed across steps.
 */
#include "game/play/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <unordered_map>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/input/input_module.h"
#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "game/content/level_layout.h"
#include "game/content/level_template.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/scene_names.h"
#include "game/core/ui_manager.h"
#include "game/play/game_manager.h"
#include "game/play/level/level_config.h"
#include "game/play/level_builder.h"
#include "game/play/obstacles/boss_level_script.h"
#include "game/play/reflected_call.h"
#include "game/play/swipe/flick_shoot.h"
#include "game/play/throw_aim.h"

namespace game::play {

// One swipe in screen pixels. `direction` is the whole travel from start to end, not a unit
// vector, and `band` decides how many frames the finger stays down.
struct FlickPlan {
    glm::vec2 start{0.0f};
    glm::vec2 direction{0.0f};
    FlickBand band = FlickBand::Fast;
};

namespace {

namespace tags = game::content::tags;
namespace layout = game::content::layout;

// A player waits for the cans to settle before the next throw.
constexpr double kSettleSeconds = 1.3;
constexpr double kFrame = 1.0 / 60.0;
// Aim a little under a can's middle: the ball goes through the stack instead of over it.
constexpr float kCanAimDrop = 0.04f;
// The flick must travel at least this share of the screen upward, with a margin.
constexpr float kMinFlickShare = 0.06f / 0.66f + 0.01f;

// Borrows the object, so it is good only until the engine next steps. The position is the point to
// aim at, which for a can lies a little under its middle.
struct Target {
    engine::GameObject* object = nullptr;
    glm::vec3 position{0.0f};
};

bool tagged(const engine::GameObject& o, std::string_view tag) { return o.tag() == tag; }

// A can that has dropped more than 0.15 below the lowest stand top counts as fallen and is no
// longer aimed at.
bool standingCan(const engine::GameObject& o) {
    const glm::vec3 p = o.transform().position();
    return tagged(o, tags::kTincan) && p.y > layout::kMinStandTop - 0.15f;
}

// Things to hit that are not cans. A boss counts only while it has ballHealth left, so a beaten
// one draws no more throws.
bool touchTarget(const engine::GameObject& o) {
    if (tagged(o, tags::kSpawnCan) || tagged(o, tags::kCardBoard) || tagged(o, tags::kTarget) ||
        tagged(o, tags::kParachute))
        return true;
    const auto* boss = o.GetComponent<BossLevelScript>();
    return boss && boss->ballHealth > 0;
}

// Walks the level tree and sorts each object into at most one list, with cans tested first. An
// inactive or dying object ends the walk for its whole subtree, but a match does not: its children
// are still visited.
void collect(engine::GameObject& o, std::vector<engine::GameObject*>& cans, std::vector<engine::GameObject*>& touch) {
    if (!o.activeInHierarchy() || o.pendingDestroy()) return;
    if (o.name() == "Templates") return;  // the parachutes a spawner copies from
    if (standingCan(o)) cans.push_back(&o);
    else if (touchTarget(o)) touch.push_back(&o);
    for (const auto& child : o.children()) collect(*child, cans, touch);
}

// Cans: the lowest row, the can nearest the middle of what still stands (it takes the others
// with it). Otherwise the touch target nearest the middle of the picture.
std::optional<Target> chooseTarget(engine::GameObject& level) {
    std::vector<engine::GameObject*> cans, touch;
    collect(level, cans, touch);
    if (!cans.empty()) {
        float lowest = std::numeric_limits<float>::max();
        float meanX = 0.0f;
        for (auto* c : cans) {
            lowest = std::min(lowest, c->transform().position().y);
            // The mean is taken over all standing cans, not just the lowest row. With cans at x =
            // -0.5, 0 and 0.8 it is 0.1, and the can at 0 wins with a distance of 0.1.
            meanX += c->transform().position().x;
        }
        meanX /= static_cast<float>(cans.size());
        engine::GameObject* best = nullptr;
        float bestScore = std::numeric_limits<float>::max();
        for (auto* c : cans) {
            const glm::vec3 p = c->transform().position();
            // The 0.1 slack keeps cans that have settled at slightly different heights in the same
            // row.
            if (p.y > lowest + 0.1f) continue;
            const float score = std::fabs(p.x - meanX);
            if (score < bestScore) bestScore = score, best = c;
        }
        if (best) return Target{best, best->transform().position() - glm::vec3(0.0f, kCanAimDrop, 0.0f)};
    }
    engine::GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (auto* t : touch) {
        const glm::vec3 p = t->transform().position();
        // Height off 1.5 weighs a fifth of sideways distance: a target at x = 0, y = 3.5 scores
        // 0.4 and beats one at x = 0.5, y = 1.5, which scores 0.5.
        const float score = std::fabs(p.x) + 0.2f * std::fabs(p.y - 1.5f);
        if (score < bestScore) bestScore = score, best = t;
    }
    if (best) return Target{best, best->transform().position()};
    return std::nullopt;
}

const engine::Rigidbody* bodyOf(const engine::GameObject* prefab) {
    return prefab ? prefab->GetComponent<engine::Rigidbody>() : nullptr;
}

// The confetti tells a won level; the tutorial's levels go on without it, at no targets left.
bool levelWon(const GameManager& gm, bool tutorial) {
    if (tutorial) return gm.cannum <= 0;
    return gm.Confettie && gm.Confettie->activeSelf();
}

// The condition is tested before each frame, so one that already holds costs no step. It does not
// report whether the wait succeeded or timed out; callers test the condition again.
void stepUntil(engine::Engine& engine, double limitSeconds, const std::function<bool()>& done) {
    const double until = engine.clock().time() + limitSeconds;
    while (!done() && engine.clock().time() < until) engine.StepFrames(1);
}

// False if the panel, the path or the button is missing, or if the click is refused. Callers use
// that to fall back to calling the handler by name.
bool clickButton(const char* panel, const char* path) {
    engine::GameObject* p = UI_Manager::Find(panel);
    engine::GameObject* b = p ? p->FindChild(path) : nullptr;
    auto* button = b ? b->GetComponent<engine::ui::Button>() : nullptr;
    return button && button->Click();
}

}  // namespace

// Gives one line such as "level X 3: won balls=2/5 targets=6/6 time=12.3s". An undecided level
// that was not won reads as lost, with "(unfinished)" at the end.
std::string describe(const LevelOutcome& o) {
    char time[32];
    std::snprintf(time, sizeof time, "%.1f", o.seconds);
    return "level " + o.environment + " " + std::to_string(o.number) + ": " + (o.won ? "won" : "lost") +
           " balls=" + std::to_string(o.ballsUsed) + "/" + std::to_string(o.ballsGiven) +
           " targets=" + std::to_string(o.targetsDown) + "/" + std::to_string(o.targets) + " time=" + time + "s" +
           (o.decided ? "" : " (unfinished)");
}

bool LevelBot::waitForLevel(double limitSeconds) {
    stepUntil(engine_, limitSeconds, [] {
        // Going by its use here, isGameOver is true while throwing is open, the reverse of what
        // its name suggests.
        GameManager* gm = GameManager::ins.get();
        return gm && gm->temptable && !GameManager::isStop && MyConstants::isGameOver;
    });
    GameManager* gm = GameManager::ins.get();
    // Looser than the wait above: isGameOver is not required, because playLevel tests it again
    // before each throw.
    return gm && gm->temptable && !GameManager::isStop;
}

// Turns a plan into a press, one move per frame and a release. The frame count sets the speed of
// the swipe, so each band has its own.
void LevelBot::flick(const FlickPlan& plan) {
    engine::InputModule* input = engine::InputModule::of(engine_);
    if (!input) return;
    const glm::vec2 s = plan.start;
    const glm::vec2 end = s + plan.direction;
    // Straight up first, so the ready ball is not slid sideways while the finger is on it.
    const int holdFrames = plan.band == FlickBand::Fast ? 2 : plan.band == FlickBand::Medium ? 45 : 130;
    input->QueuePointer(engine::PointerKind::Down, s.x, s.y);
    engine_.StepFrames(1);
    for (int i = 1; i <= holdFrames; ++i) {
        // The climb covers 60% of the height, and the last move adds the rest with all of the
        // sideways travel. For a fast flick of (30, 200) the finger goes to +60, then +120, then
        // ends at (30, 200).
        const float share = 0.6f * static_cast<float>(i) / static_cast<float>(holdFrames);
        input->QueuePointer(engine::PointerKind::Move, s.x, s.y + plan.direction.y * share);
        engine_.StepFrames(1);
    }
    // Both events are queued before a single step, so the release falls in the same frame as the
    // final jump.
    input->QueuePointer(engine::PointerKind::Move, end.x, end.y);
    input->QueuePointer(engine::PointerKind::Up, end.x, end.y);
    engine_.StepFrames(1);
}

// Plans and makes one throw. Each false return comes before any frame is stepped, so the caller
// has to advance the engine itself; after true, pointers taken earlier may be stale.
bool LevelBot::throwOnce() {
    GameManager* gm = GameManager::ins.get();
    auto* shooter = gm ? gm->GetComponent<FlickShoot>() : nullptr;
    engine::Camera* camera = engine::Camera::main();
    if (!shooter || !camera || !gm->temptable) return false;
    engine::GameObject* ready = shooter->readyBall();
    if (!ready || !ready->activeInHierarchy()) return false;
    auto target = chooseTarget(*gm->temptable);
    if (!target) return false;

    const int skin = shooter->currentSkin();
    const engine::GameObject* prefab =
        skin >= 0 && skin < static_cast<int>(shooter->shootObject.size()) ? shooter->shootObject[skin].get() : nullptr;
    const engine::Rigidbody* body = bodyOf(prefab);
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(engine_);
    // The flight model takes its values from the prefab of the current skin, the level's wind and
    // the physics world, so that the solved flick fits the real throw. Missing parts fall back to
    // mass 1, no drag and ordinary gravity.
    BallFlight flight;
    flight.mass = body ? body->mass() : 1.0f;
    flight.drag = body ? body->drag() : 0.0f;
    flight.windForce = gm->windforce;
    flight.gravity = physics ? physics->gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
    flight.step = engine_.clock().fixedDeltaTime();

    const float W = static_cast<float>(engine_.screenWidth());
    const float H = static_cast<float>(engine_.screenHeight());
    const glm::vec3 spawn = ready->transform().position();
    const glm::vec3 screen = camera->WorldToScreenPoint(spawn);
    // The fast flick is preferred; the medium one is tried only when the fast one has no solution
    // or does not fit the screen.
    for (FlickBand band : {FlickBand::Fast, FlickBand::Medium}) {
        // Where a moving target will be when the ball gets there.
        glm::vec3 aim = target->position;
        auto first = aimFlick(band, spawn, aim, W, H, flight);
        if (!first) continue;
        float seconds = 0.0f;
        positionAtDepth(flight, spawn, flickVelocity(band, *first, W, H, flight), aim.z, &seconds);
        (void)seconds;
        // kMinFlickShare comes to about 0.101, so on a screen 1000 pixels high a flick under
        // roughly 101 pixels is passed over.
        if (first->y < kMinFlickShare * H) continue;
        // The finger must lift at least 2 pixels below the top edge: at height 1000, a start at
        // 300 with a travel of 700 is rejected.
        if (screen.y + first->y > H - 2.0f) continue;
        flick({{screen.x, screen.y}, *first, band});
        return true;
    }
    return false;
}

// Plays the level that is up until it is won, lost or out of time, and returns its figures. If no
// level is ready within five seconds, the outcome goes back as constructed.
LevelOutcome LevelBot::playLevel(double limitSeconds) {
    LevelOutcome out;
    if (!waitForLevel(5.0)) return out;
    GameManager* gm = GameManager::ins.get();
    const engine::Ref<engine::GameObject> level = gm->temptable;
    // Read once, so finishing the tutorial during this level does not change the rule by which it
    // is judged won.
    const bool tutorial = engine_.prefs().GetString(MyConstants::kTutorialDoneKey) != MyConstants::kYes;
    out.environment = tutorial ? MyConstants::kTutorial : MyConstants::environmentActive;
    out.number = tutorial ? gm->tutorialCounter + 1
                          : GameManager::DisplayedLevelNumber(MyConstants::environmentActive, GameManager::currentLevelNumber);
    const auto* config = level->GetComponent<LevelConfig>();
    out.ballsGiven = config ? config->ballsGiven() : gm->ballsleft;
    out.targets = config ? config->cannum : GameManager::totalTarget;
    // Moved back by the start delay, so both the reported time and the limit include the wait
    // before throwing opens.
    const double started = engine_.clock().time() - LevelBuilder::kStartThrowingDelay;
    const int downBefore = gm->totalCansShooted;
    // Far enough in the past that the first throw does not wait for the settle time.
    double lastThrow = -1e9;
    // A ref rather than the raw pointer, since stepping may destroy the manager; it is tested
    // before each use that follows a step.
    const engine::Ref<GameManager> manager(gm);

    const auto decided = [&] {
        return !manager || levelWon(*manager, tutorial) || UI_Manager::IsOpen(panels::kLevelFail);
    };
    while (!decided() && engine_.clock().time() - started < limitSeconds) {
        const double now = engine_.clock().time();
        const bool canThrow = manager->ballsleft > 0 && !GameManager::isStop && MyConstants::isGameOver &&
                              now - lastThrow >= kSettleSeconds;
        if (canThrow) {
            const int before = manager->ballsleft;
            if (throwOnce()) {
                lastThrow = engine_.clock().time();
                // Counts a ball only if ballsleft fell during the flick, so a swipe the game did
                // not take as a throw is not charged.
                if (manager && manager->ballsleft < before) ++out.ballsUsed;
                // The flick has stepped frames already, so the extra step below is skipped.
                continue;
            }
        }
        engine_.StepFrames(1);
    }
    if (!manager) return out;
    out.decided = decided();
    out.won = levelWon(*manager, tutorial);
    out.seconds = engine_.clock().time() - started;
    // The game's counter runs on across levels, hence the difference from the start: from 12 to 19
    // is 7, capped to 6 when the level had 6 targets.
    out.targetsDown = std::min(manager->totalCansShooted - downBefore, out.targets);
    return out;
}

namespace {

bool levelSceneUp(engine::Engine& engine) {
    GameManager* gm = GameManager::ins.get();
    return engine.scenes().activeSceneIndex() == scenes::kGameplayIndex && gm && gm->temptable;
}

// From the menu, as the play button would.
bool startFromMenu(engine::Engine& engine, const std::string& environment) {
    stepUntil(engine, 10.0, [&] { return engine.scenes().activeSceneIndex() == scenes::kMainIndex; });
    if (engine.scenes().activeSceneIndex() != scenes::kMainIndex) return false;
    engine.StepSeconds(0.5);
    MyConstants::environmentActive = environment;
    MyConstants::currentLevelManagerStr = MyConstants::ProgressKeyOf(environment);
    // When nothing takes the call, the steps are done here. Stored progress counts from 1 and the
    // level number from 0: progress 5 gives level 4, and 0 is lifted to 1 and gives level 0.
    if (!callOnFirst("LevelManager", "StartGame")) {
        const int progress = engine.prefs().GetInt(MyConstants::currentLevelManagerStr, 1);
        GameManager::currentLevelNumber = std::max(progress, 1) - 1;
        UI_Manager::Show(panels::kHudBar);
        UI_Manager::Hide(panels::kMainMenu);
        UI_Manager::SwitchScene(scenes::kGameplayIndex);
    }
    stepUntil(engine, 10.0, [&] { return levelSceneUp(engine); });
    return levelSceneUp(engine);
}

// After the level: on to the next one, or again.
void moveOn(engine::Engine& engine, const LevelOutcome& outcome, const engine::GameObject* finished) {
    // `finished` is only compared, never followed, because that level may be gone by now. A level
    // already marked for destruction does not count as new.
    const auto newLevel = [&] {
        GameManager* gm = GameManager::ins.get();
        return gm && gm->temptable && gm->temptable.get() != finished && !gm->temptable->pendingDestroy();
    };
    // A win can lead to three different panels or straight to another level, so the wait ends on
    // whichever comes first.
    if (outcome.won) {
        stepUntil(engine, 6.0, [&] {
            return UI_Manager::IsOpen(panels::kLevelComplete) || UI_Manager::IsOpen(panels::kLevelCompleteDaily) ||
                   UI_Manager::IsOpen(panels::kLevelCompleteTutorial) || newLevel();
        });
        if (newLevel()) return;  // the next tutorial level came up by itself
        if (UI_Manager::IsOpen(panels::kLevelCompleteTutorial)) {
            if (!clickButton(panels::kLevelCompleteTutorial, "Card/OkButton")) callOnFirst("GameManager", "TutorialOkButtonPressed");
            return;
        }
        if (UI_Manager::IsOpen(panels::kLevelCompleteDaily)) {
            if (!clickButton(panels::kLevelCompleteDaily, "Card/HomeButton"))
                callOnFirst("GameManager", "HomeButtonPressedOnDailyLevel");
            return;
        }
        if (!clickButton(panels::kLevelComplete, "Card/NextButton")) callOnFirst("GameplayManager", "NextButtonPressed");
    } else if (!clickButton(panels::kLevelFail, "Card/RetryButton")) {
        callOnFirst("GameplayManager", "RestartButtonPressed");
    }
    stepUntil(engine, 10.0, [&] { return newLevel(); });
}

}  // namespace

// Returns 0 once the requested number of levels has been played, won or lost, and 1 if it stopped
// before that. An empty environment name means kFactory, and the splash scene is loaded when no
// scene is active.
int RunAutoplay(engine::Engine& engine, int levels, const std::string& environmentName, std::ostream& out) {
    const std::string environment = environmentName.empty() ? std::string(MyConstants::kFactory) : environmentName;
    if (engine.scenes().activeSceneIndex() < 0) engine.scenes().LoadSceneNow(scenes::kSplashIndex);
    int won = 0, lost = 0, played = 0;
    LevelBot bot(engine);
    while (played < levels) {
        if (!levelSceneUp(engine) && !startFromMenu(engine, environment)) {
            out << "autoplay: the level would not start\n";
            break;
        }
        // Taken before play starts, so moveOn can tell this level from the one that replaces it.
        const engine::GameObject* level = GameManager::ins ? GameManager::ins->temptable.get() : nullptr;
        const LevelOutcome outcome = bot.playLevel();
        ++played;
        outcome.won ? ++won : ++lost;
        out << describe(outcome) << '\n' << std::flush;
        // An undecided level has neither a win nor a fail screen to leave by, so the run ends
        // here: if that happens on the third of five, the result is 1.
        if (!outcome.decided) break;
        if (played < levels) moveOn(engine, outcome, level);
    }
    out << "autoplay: " << won << " won, " << lost << " lost of " << levels << '\n';
    return played == levels ? 0 : 1;
}

}  // namespace game::play
