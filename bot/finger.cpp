#include "bot/finger.h"

#include <algorithm>

#include "engine/input/input_module.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui_module.h"

namespace bot {

namespace {

// A gesture waits for game time; with the clock stopped it would wait forever.
constexpr int kMostFramesPerSecond = 1000;
// The clock adds up frame times with rounding: a time this close to the mark has reached it.
constexpr double kFrameSlack = 0.25;

}  // namespace

std::string Finger::click(const std::string& path) {
    auto* ui = engine_.module<engine::ui::UiModule>();
    auto* input = engine::InputModule::of(engine_);
    if (!ui || !input) return "there is no UI to click";
    if (std::string problem = ui->ClickProblem(path); !problem.empty()) return problem;
    const engine::Ref<engine::GameObject> target = engine_.world().FindByPath(path);
    const glm::vec2 centre = ui->PlacementOf(*target).rect.center();
    input->QueuePointer(engine::PointerKind::Down, centre.x, centre.y);
    engine_.StepFrames(1);
    // A card still popping open moves its buttons: the finger stays on the one it pressed.
    const glm::vec2 now = target ? ui->PlacementOf(*target).rect.center() : centre;
    input->QueuePointer(engine::PointerKind::Up, now.x, now.y);
    engine_.StepFrames(1);
    return {};
}

void Finger::flick(glm::vec2 start, glm::vec2 direction, double holdSeconds) {
    auto* input = engine::InputModule::of(engine_);
    if (!input) return;
    const glm::vec2 end = start + direction;
    input->QueuePointer(engine::PointerKind::Down, start.x, start.y);
    engine_.StepFrames(1);
    const double pressed = engine_.clock().time();
    const double frame = engine_.simulatedFrameSeconds();
    const int most = static_cast<int>(holdSeconds * kMostFramesPerSecond) + 2;
    // Each move lands at the end of its frame: its share is of the time held by then.
    for (int i = 0; i < most && engine_.clock().time() - pressed < holdSeconds - kFrameSlack * frame; ++i) {
        const double heldBy = engine_.clock().time() - pressed + frame;
        const float share = 0.6f * static_cast<float>(std::min(1.0, heldBy / holdSeconds));
        input->QueuePointer(engine::PointerKind::Move, start.x, start.y + direction.y * share);
        engine_.StepFrames(1);
    }
    input->QueuePointer(engine::PointerKind::Move, end.x, end.y);
    input->QueuePointer(engine::PointerKind::Up, end.x, end.y);
    engine_.StepFrames(1);
}

void Finger::drag(glm::vec2 from, glm::vec2 to, double moveSeconds, double holdSeconds) {
    auto* input = engine::InputModule::of(engine_);
    if (!input) return;
    input->QueuePointer(engine::PointerKind::Down, from.x, from.y);
    engine_.StepFrames(1);
    const double started = engine_.clock().time();
    const double frame = engine_.simulatedFrameSeconds();
    const int most = static_cast<int>(moveSeconds * kMostFramesPerSecond) + 2;
    for (int i = 0; i < most; ++i) {
        const double movedBy = engine_.clock().time() - started + frame;
        const float share = static_cast<float>(std::min(1.0, movedBy / moveSeconds));
        const glm::vec2 at = from + (to - from) * share;
        input->QueuePointer(engine::PointerKind::Move, at.x, at.y);
        engine_.StepFrames(1);
        if (share >= 1.0f) break;
    }
    engine_.StepSeconds(holdSeconds);
    input->QueuePointer(engine::PointerKind::Up, to.x, to.y);
    engine_.StepFrames(1);
}

void Finger::wait(double seconds) {
    const double until = engine_.clock().time() + seconds - kFrameSlack * engine_.simulatedFrameSeconds();
    int frames = 0;
    do {
        engine_.StepFrames(1);
    } while (engine_.clock().time() < until && ++frames < seconds * kMostFramesPerSecond);
}

}  // namespace bot
