/*
 * Hides all scenery variants on enable, draws one by random index and shows it. The index is kept
 * in MyConstants::activeEnvironmentShelf, where ActiveShelf() reads it later to pick the matching
 * entry of each shelf list. The three lists therefore have to be in the same order, and OnEnable()
 * has to run before ActiveShelf().
 */
#include "game/play/environment_handler.h"

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/platform/random.h"
#include "engine/runtime/engine.h"
#include "game/core/my_constants.h"
#include "game/core/run_state.h"

engine::Ref<EnvironmentHandler> EnvironmentHandler::instance;

namespace {
[[maybe_unused]] const bool kEnvironmentHandlerRunStateListed = game::ListRunStateReset([] { EnvironmentHandler::instance.reset(); });
}  // namespace

void EnvironmentHandler::OnEnable() {
    instance = this;
    for (auto& variant : allEnvironments)
        if (variant && variant->activeSelf()) variant->SetActive(false);
    // With no variants there is nothing to draw from, and the stored index keeps its earlier
    // value.
    if (allEnvironments.empty()) return;
    const int index = engine().random().Range(0, static_cast<int>(allEnvironments.size()));
    MyConstants::activeEnvironmentShelf = index;
    setActive(allEnvironments, index, true);
}

void EnvironmentHandler::setActive(const std::vector<engine::Ref<engine::GameObject>>& list, int index,
                                   bool on) {
    // Shelf lists may be shorter than the variant list or hold empty entries; such an index is
    // ignored.
    if (index < 0 || index >= static_cast<int>(list.size()) || !list[index]) return;
    list[index]->SetActive(on);
}

void EnvironmentHandler::ActiveShelf(int num) {
    const int index = MyConstants::activeEnvironmentShelf;
    switch (num) {
        case 0:
            setActive(firstShelf, index, false);
            setActive(secondShelf, index, false);
            break;
        case 1:
            // With variant 2 drawn, this shows firstShelf[2] and hides secondShelf[2].
            setActive(firstShelf, index, true);
            setActive(secondShelf, index, false);
            break;
        case 2:
            setActive(firstShelf, index, true);
            setActive(secondShelf, index, true);
            break;
        default:
            break;
    }
}

void EnvironmentHandler::reflect(engine::Reflector<EnvironmentHandler>& r) {
    r.field("allEnvironments", &EnvironmentHandler::allEnvironments)
        .field("firstShelf", &EnvironmentHandler::firstShelf)
        .field("secondShelf", &EnvironmentHandler::secondShelf)
        .method("ActiveShelf", &EnvironmentHandler::ActiveShelf);
}
