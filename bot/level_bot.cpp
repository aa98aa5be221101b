#include "bot/level_bot.h"

#include "bot/motion_fit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "engine/anim/mesh_renderer.h"
#include "engine/camera/camera.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/object/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/content/level_layout.h"
#include "game/content/level_template.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/ui_manager.h"
#include "game/launcher/ball_launcher.h"
#include "game/play/game_manager.h"
#include "game/play/level/level_config.h"
#include "game/play/level_builder.h"
#include "game/play/obstacles/boss_level_script.h"
#include "game/play/swipe/flick_shoot.h"
#include "game/play/throw_aim.h"

namespace bot {

using game::play::FlickBand;

struct FlickPlan {
    glm::vec2 start{0.0f};
    glm::vec2 direction{0.0f};
    FlickBand band = FlickBand::Fast;
};

struct Target {
    engine::GameObject* object = nullptr;
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 acceleration{0.0f};
    bool standingCans = false;  // a stack's row, not a single touch target
    // What the aim follows: the row's middle moves with the row, not round with one can of it.
    std::vector<engine::GameObject*> followed;
};

// The lists a search for the next target and the look at it fill, kept from throw to throw.
struct TargetSearch {
    std::vector<engine::GameObject*> cans, touch, row;
    Target found;
    std::vector<engine::Ref<engine::GameObject>> watched;
    std::vector<Sighting> seen;
};

namespace {

namespace tags = game::content::tags;
using game::play::aimFlick;
using game::play::BallFlight;
using game::play::flickVelocity;
using game::play::positionAtDepth;
namespace layout = game::content::layout;

// A player waits for the cans to settle before the next throw.
constexpr double kSettleSeconds = 1.3;
// How long the finger stays down on the ball for each band (the band is told by the time held).
constexpr double kFastHold = 2.0 / 60.0;
constexpr double kMediumHold = 45.0 / 60.0;
constexpr double kSlowHold = 130.0 / 60.0;
// A moving target is watched this often at this spacing, for its speed and its turn.
constexpr int kWatchLooks = 7;
constexpr double kWatchSpacing = 2.0 / 60.0;
// Slower than this is standing still (a settling can creeps).
constexpr float kStill = 0.02f;
// A table ball is dragged over the target this quickly.
constexpr double kLobDragSeconds = 3.0 / 60.0;
// A glance after letting go, before the next look at the table.
constexpr double kAfterRelease = 1.0 / 60.0;
// The flick must travel at least this share of the screen upward, with a margin.
constexpr float kMinFlickShare = 0.06f / 0.66f + 0.01f;
// How far over the aim point the shortest fast flick may pass and still count as aimed.
constexpr float kHighestOverAim = 0.14f;
constexpr float kHandSpread = 0.03f;
// Held long enough off the ball for a lob.
constexpr double kLobHold = 0.6;
constexpr float kMostTargetPull = 12.0f;  // m/s²
// Nothing left that a throw can reach: after this long the rest of the balls go anyway.
constexpr double kGiveUpAfter = 8.0;
constexpr float kFarthestLead = 1.5f;     // metres a moving target may be led by
// A retry's aim moves this far across the stack and up it (a higher hit pushes less through).
constexpr float kRetrySideways = 0.25f;
constexpr float kRetryHighest = 0.35f;
constexpr float kRetryLobShort = 0.6f;
// A retry out of balls: its aim moves this little, and its first throw waits up to this long.
constexpr float kRetryNudge = 0.06f;
constexpr double kRetryLongestPause = 0.5;

glm::vec3 middleOf(const std::vector<engine::Ref<engine::GameObject>>& objects) {
    glm::vec3 sum{0.0f};
    for (const auto& o : objects) sum += o->transform().position();
    return sum / static_cast<float>(objects.size());
}

bool tagged(const engine::GameObject& o, std::string_view tag) { return o.tag() == tag; }

// Above the fall line and not on its way somewhere: a can still flying or tumbling is left
// until it settles. One riding a moving stand moves smoothly and counts.
bool standingCan(const engine::GameObject& o) {
    if (!tagged(o, tags::kTincan) || o.transform().position().y <= layout::kMinStandTop - 0.15f) return false;
    const auto* body = o.GetComponent<engine::Rigidbody>();
    if (!body || body->isKinematic()) return true;
    const glm::vec3 v = body->velocity();
    return std::fabs(v.y) < 0.5f && glm::length(v) < 3.0f;
}

// Parachutes are worth a throw while they hang over the stand, not once they drop past it.
constexpr float kParachuteLow = 1.45f;
constexpr float kParachuteHigh = 3.4f;

bool touchTarget(const engine::GameObject& o) {
    if (tagged(o, tags::kParachute)) {
        const float y = o.transform().position().y;
        // One that stopped on its way down hangs there for good, however low.
        const auto* body = o.GetComponent<engine::Rigidbody>();
        const bool hanging = body && body->isKinematic() && y > layout::kMinStandTop;
        return hanging || (y > kParachuteLow && y < kParachuteHigh);
    }
    if (tagged(o, tags::kSpawnCan) || tagged(o, tags::kCardBoard) || tagged(o, tags::kTarget)) return true;
    const auto* boss = o.GetComponent<BossLevelScript>();
    return boss && boss->ballHealth > 0;
}

void collect(engine::GameObject& o, std::vector<engine::GameObject*>& cans, std::vector<engine::GameObject*>& touch) {
    if (!o.activeInHierarchy() || o.pendingDestroy()) return;
    if (o.name() == "Templates") return;  // the parachutes a spawner copies from
    if (standingCan(o)) cans.push_back(&o);
    else if (touchTarget(o)) touch.push_back(&o);
    for (const auto& child : o.children()) collect(*child, cans, touch);
}

// Cans: the biggest group still standing, at the middle of its lowest row (a ball there takes
// the row and what stands on it). Otherwise the touch target nearest the middle of the picture.
// The target found is search.found; null when there is none.
Target* chooseTarget(engine::GameObject& level, TargetSearch& search) {
    auto& cans = search.cans;
    auto& touch = search.touch;
    cans.clear();
    touch.clear();
    collect(level, cans, touch);
    Target& aimed = search.found;
    aimed.object = nullptr;
    aimed.position = aimed.velocity = aimed.acceleration = glm::vec3(0.0f);
    aimed.standingCans = false;
    aimed.followed.clear();
    if (!cans.empty()) {
        std::sort(cans.begin(), cans.end(), [](auto* a, auto* b) {
            return a->transform().position().x < b->transform().position().x;
        });
        // Cans closer than this side by side belong to one stack; a stack is a run of the sorted cans.
        constexpr float kStackGap = 0.36f;
        using Stack = std::pair<std::size_t, std::size_t>;  // [first, last)
        const auto smaller = [&](const Stack& a, const Stack& b) {
            const std::size_t sizeA = a.second - a.first, sizeB = b.second - b.first;
            if (sizeA != sizeB) return sizeA < sizeB;
            return std::fabs(cans[a.first]->transform().position().x) > std::fabs(cans[b.first]->transform().position().x);
        };
        Stack stack{0, 0};
        bool first = true;
        for (std::size_t begin = 0; begin < cans.size();) {
            std::size_t end = begin + 1;
            while (end < cans.size() &&
                   !(cans[end]->transform().position().x - cans[end - 1]->transform().position().x > kStackGap))
                ++end;
            if (first || smaller(stack, {begin, end})) stack = {begin, end};
            first = false;
            begin = end;
        }
        float lowest = std::numeric_limits<float>::max();
        for (std::size_t i = stack.first; i < stack.second; ++i) lowest = std::min(lowest, cans[i]->transform().position().y);
        auto& row = search.row;
        row.clear();
        for (std::size_t i = stack.first; i < stack.second; ++i)
            if (cans[i]->transform().position().y <= lowest + 0.1f) row.push_back(cans[i]);
        glm::vec3 middle{0.0f};
        bool contiguous = true;
        for (std::size_t i = 0; i < row.size(); ++i) {
            middle += row[i]->transform().position();
            if (i > 0 && row[i]->transform().position().x - row[i - 1]->transform().position().x > 0.3f) contiguous = false;
        }
        middle /= static_cast<float>(row.size());
        // A row with a gap in it: the ball would go through the gap; take the can nearest it.
        engine::GameObject* nearest = row.front();
        for (auto* c : row)
            if (std::fabs(c->transform().position().x - middle.x) < std::fabs(nearest->transform().position().x - middle.x))
                nearest = c;
        const glm::vec3 aim = contiguous ? middle : nearest->transform().position();
        aimed.object = nearest;
        aimed.position = aim;
        aimed.standingCans = true;
        if (contiguous) aimed.followed.assign(row.begin(), row.end());
        else aimed.followed.assign(1, nearest);
        return &aimed;
    }
    engine::GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (auto* t : touch) {
        const glm::vec3 p = t->transform().position();
        const float score = std::fabs(p.x) + 0.2f * std::fabs(p.y - 1.5f);
        if (score < bestScore) bestScore = score, best = t;
    }
    if (best) {
        aimed.object = best;
        aimed.position = best->transform().position();
        aimed.followed.assign(1, best);
        return &aimed;
    }
    return nullptr;
}

const engine::Rigidbody* bodyOf(const engine::GameObject* prefab) {
    return prefab ? prefab->GetComponent<engine::Rigidbody>() : nullptr;
}

// The confetti tells a won level; the tutorial's levels go on without it, at no targets left.
bool levelWon(const GameManager& gm, bool tutorial) {
    if (tutorial) return gm.cannum <= 0;
    return gm.Confettie && gm.Confettie->activeSelf();
}

double holdFor(FlickBand band) {
    switch (band) {
        case FlickBand::Fast: return kFastHold;
        case FlickBand::Medium: return kMediumHold;
        case FlickBand::Slow: return kSlowHold;
    }
    return kFastHold;
}

}  // namespace

bool LevelBot::waitForLevel(double limitSeconds) {
    hand_.waitUntil([] {
        GameManager* gm = GameManager::ins.get();
        return gm && gm->temptable && !GameManager::isStop && MyConstants::isGameOver;
    }, limitSeconds);
    GameManager* gm = GameManager::ins.get();
    return gm && gm->temptable && !GameManager::isStop;
}

void LevelBot::flick(const FlickPlan& plan) { hand_.finger().flick(plan.start, plan.direction, holdFor(plan.band)); }

// A table ball, held off the ball over the target for a moment: the lob lands on what is under
// the finger.
bool LevelBot::lobTableBall() {
    GameManager* gm = GameManager::ins.get();
    engine::Camera* camera = engine::Camera::main();
    if (!gm || !camera || !gm->temptable) return false;
    engine::GameObject* picked = nullptr;
    for (const auto& ball : {gm->ball1, gm->ball2, gm->ball3, gm->ball4}) {
        if (!ball || !ball->activeInHierarchy()) continue;
        const auto* launcher = ball->GetComponent<BallLauncher>();
        const auto* renderer = ball->GetComponent<engine::MeshRenderer>();
        if (launcher && launcher->shoot && renderer && renderer->enabled()) {
            picked = ball.get();
            break;
        }
    }
    if (!picked) return false;
    const Target* target = chooseTarget(*gm->temptable, *search_);
    if (!target || !target->object) return false;
    const glm::vec3 from = camera->WorldToScreenPoint(picked->transform().position());
    // A retry lobs a little short or to the side of the last try's spot.
    const glm::vec3 to = camera->WorldToScreenPoint(target->object->transform().position() + lobShift_);
    if (to.y < 0.25f * static_cast<float>(engine_.screenHeight())) return false;
    hand_.finger().drag({from.x, from.y}, {to.x, to.y}, kLobDragSeconds, kLobHold);
    hand_.wait(kAfterRelease);
    return true;
}

bool LevelBot::throwAtTheStand() {
    GameManager* gm = GameManager::ins.get();
    auto* shooter = gm ? gm->GetComponent<FlickShoot>() : nullptr;
    engine::Camera* camera = engine::Camera::main();
    engine::GameObject* ready = shooter ? shooter->readyBall() : nullptr;
    if (!camera || !ready || !ready->activeInHierarchy()) return false;
    const glm::vec3 at = camera->WorldToScreenPoint(ready->transform().position());
    flick({{at.x, at.y}, {0.0f, kMinFlickShare * static_cast<float>(engine_.screenHeight()) * 1.3f}, FlickBand::Fast});
    return true;
}

glm::vec3 LevelBot::jitter() {
    std::uniform_real_distribution<float> spread(-kHandSpread, kHandSpread);
    return {spread(unsteady_), spread(unsteady_), 0.0f};
}

void LevelBot::chooseStyleFor(const std::string& level) {
    tries_ = level == lastLevel_ ? tries_ + 1 : 0;
    lastLevel_ = level;
    aimShift_ = glm::vec3(0.0f);
    lobShift_ = glm::vec3(0.0f);
    softFirst_ = false;
    firstPause_ = 0.0;
    if (tries_ == 0) return;
    // The same throws at the same moments of the level would knock the same cans the same way:
    // each retry waits a moment of its own, none close to the last try's.
    constexpr double kGoldenShare = 0.6180339887;
    firstPause_ = kRetryLongestPause * (tries_ * kGoldenShare - std::floor(tries_ * kGoldenShare));
    std::uniform_real_distribution<float> across(-kRetrySideways, kRetrySideways);
    if (lostWithBallsLeft_) {
        // Lost with balls in hand: a throw did the harm (a can that must not fall); aim elsewhere.
        std::uniform_real_distribution<float> up(0.0f, kRetryHighest);
        aimShift_ = {across(unsteady_), up(unsteady_), 0.0f};
        softFirst_ = std::bernoulli_distribution(0.5)(unsteady_);
        std::uniform_real_distribution<float> shorter(0.0f, kRetryLobShort);
        lobShift_ = {across(unsteady_), 0.0f, -shorter(unsteady_)};
        return;
    }
    // Out of balls: the aim was about right; it moves only a little.
    std::uniform_real_distribution<float> nudge(-kRetryNudge, kRetryNudge);
    std::uniform_real_distribution<float> nudgeUp(0.0f, 1.5f * kRetryNudge);
    aimShift_ = {nudge(unsteady_), nudgeUp(unsteady_), 0.0f};
    lobShift_ = {nudge(unsteady_), 0.0f, -std::fabs(nudge(unsteady_))};
}

bool LevelBot::throwOnce() {
    GameManager* gm = GameManager::ins.get();
    auto* shooter = gm ? gm->GetComponent<FlickShoot>() : nullptr;
    engine::Camera* camera = engine::Camera::main();
    if (!shooter || !camera || !gm->temptable) return false;
    engine::GameObject* ready = shooter->readyBall();
    if (!ready || !ready->activeInHierarchy()) return false;
    Target* target = chooseTarget(*gm->temptable, *search_);
    if (!target) return false;
    // Watch it a moment: movers and parachutes keep going while the ball flies.
    {
        auto& watched = search_->watched;
        watched.assign(target->followed.begin(), target->followed.end());
        auto& seen = search_->seen;
        seen.assign(1, {engine_.clock().time(), middleOf(watched)});
        for (int i = 1; i < kWatchLooks; ++i) {
            hand_.wait(kWatchSpacing);
            const bool lost = std::any_of(watched.begin(), watched.end(), [](const auto& o) { return !o; });
            if (lost || !GameManager::ins || !ready->activeInHierarchy()) return false;
            seen.push_back({engine_.clock().time(), middleOf(watched)});
        }
        const Motion motion = FitMotion(seen);
        if (glm::length(motion.velocity) > kStill) {
            target->velocity = motion.velocity;
            // A pull beyond any mover's is a misreading: the straight line is the safer guess.
            if (glm::length(motion.acceleration) <= kMostTargetPull) target->acceleration = motion.acceleration;
        }
        target->position += motion.position - seen.front().position;
    }
    const int skin = shooter->currentSkin();
    const engine::GameObject* prefab =
        skin >= 0 && skin < static_cast<int>(shooter->shootObject.size()) ? shooter->shootObject[skin].get() : nullptr;
    const engine::Rigidbody* body = bodyOf(prefab);
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(engine_);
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
    const bool atCans = target->standingCans;
    const FlickBand hardFirst[] = {FlickBand::Fast, FlickBand::Medium};
    const FlickBand softFirst[] = {FlickBand::Medium, FlickBand::Fast};
    for (FlickBand band : softFirst_ && atCans ? softFirst : hardFirst) {
        glm::vec3 aim = target->position + jitter() + (atCans ? aimShift_ : glm::vec3(0.0f));
        auto first = aimFlick(band, spawn, aim, W, H, flight);
        if (!first) continue;
        // A moving target: aim where it will be when the ball gets there (the flick itself
        // takes a few frames too).
        if (target->velocity != glm::vec3(0.0f)) {
            const float flickSeconds = static_cast<float>(holdFor(band) + 2.0 * engine_.simulatedFrameSeconds());
            const glm::vec3 from = aim;
            for (int pass = 0; pass < 3 && first; ++pass) {
                float seconds = 0.0f;
                positionAtDepth(flight, spawn, flickVelocity(band, *first, W, H, flight), aim.z, &seconds);
                const float t = seconds + flickSeconds;
                aim = from + target->velocity * t + 0.5f * target->acceleration * t * t;
                if (glm::length(aim - from) > kFarthestLead) break;
                first = aimFlick(band, spawn, aim, W, H, flight);
            }
            if (!first || glm::length(aim - from) > kFarthestLead) continue;
        }
        // The shortest flick that throws at all: fine while it passes just over the aim point.
        if (first->y < kMinFlickShare * H) {
            first->y = kMinFlickShare * H;
            auto at = positionAtDepth(flight, spawn, flickVelocity(band, *first, W, H, flight), aim.z);
            if (!at || at->y > aim.y + kHighestOverAim) continue;
        }
        if (screen.y + first->y > H - 2.0f) continue;
        flick({{screen.x, screen.y}, *first, band});
        return true;
    }
    return false;
}

// The ready ball did not come back (its last ball was given back later): the table balls are left.
bool LevelBot::readyBallGone() const {
    GameManager* gm = GameManager::ins.get();
    auto* shooter = gm ? gm->GetComponent<FlickShoot>() : nullptr;
    engine::GameObject* ready = shooter ? shooter->readyBall() : nullptr;
    return !ready || !ready->activeInHierarchy();
}

LevelBot::LevelBot(engine::Engine& engine, Hand& hand)
    : engine_(engine), hand_(hand), search_(std::make_unique<TargetSearch>()) {}

LevelBot::LevelBot(engine::Engine& engine)
    : engine_(engine), ownHand_(std::in_place, engine), hand_(*ownHand_), search_(std::make_unique<TargetSearch>()) {}

LevelBot::~LevelBot() = default;

LevelOutcome LevelBot::playLevel(double limitSeconds) {
    LevelOutcome out;
    if (!waitForLevel(5.0)) return out;
    GameManager* gm = GameManager::ins.get();
    const engine::Ref<engine::GameObject> level = gm->temptable;
    const bool tutorial = engine_.prefs().GetString(MyConstants::kTutorialDoneKey) != MyConstants::kYes;
    out.environment = tutorial ? MyConstants::kTutorial : MyConstants::environmentActive;
    out.number = tutorial ? gm->tutorialCounter + 1
                          : GameManager::DisplayedLevelNumber(MyConstants::environmentActive, GameManager::currentLevelNumber);
    const auto* config = level->GetComponent<LevelConfig>();
    out.ballsGiven = config ? config->ballsGiven() : gm->ballsleft;
    out.targets = config ? config->cannum : GameManager::totalTarget;
    chooseStyleFor(out.environment + " " + std::to_string(out.number));
    const double started = engine_.clock().time() - LevelBuilder::kStartThrowingDelay;
    const int downBefore = gm->totalCansShooted;
    // A retry may wait a moment longer before its first throw.
    double lastThrow = firstPause_ > 0.0 ? engine_.clock().time() + firstPause_ - kSettleSeconds : -1e9;
    const engine::Ref<GameManager> manager(gm);

    const auto decided = [&] {
        return !manager || levelWon(*manager, tutorial) || UI_Manager::IsOpen(panels::kLevelFail);
    };
    while (!decided() && engine_.clock().time() - started < limitSeconds) {
        const double now = engine_.clock().time();
        // An ad after an idle spell takes every touch until it is closed.
        if (out.error = hand_.clearTheScreen(); !out.error.empty()) break;
        const bool canThrow = manager->ballsleft > 0 && !GameManager::isStop && MyConstants::isGameOver &&
                              now - lastThrow >= kSettleSeconds;
        if (canThrow) {
            const int before = manager->ballsleft;
            const bool stuck = now - lastThrow > kGiveUpAfter && now - started > kGiveUpAfter;
            if (throwOnce() || (readyBallGone() && lobTableBall()) || (stuck && throwAtTheStand())) {
                lastThrow = engine_.clock().time();
                if (manager && manager->ballsleft < before) ++out.ballsUsed;
                continue;
            }
        }
        engine_.StepFrames(1);
    }
    if (!manager) return out;
    out.decided = decided();
    out.won = levelWon(*manager, tutorial);
    out.seconds = engine_.clock().time() - started;
    out.targetsDown = std::min(manager->totalCansShooted - downBefore, out.targets);
    lostWithBallsLeft_ = out.decided && !out.won && out.ballsUsed < out.ballsGiven;
    return out;
}

}  // namespace bot
