/*
 * Looks up the first level controller by type name on each call, so no pointer to it is kept
 * between calls.
 */
#include "game/launcher/level_controller.h"

#include <nlohmann/json.hpp>

#include "engine/object/component.h"
#include "game/core/reflected_call.h"

namespace game::launcher {

int ballsLeft() {
    engine::Component* controller = game::core::firstInstance(kLevelControllerType);
    nlohmann::json balls;
    // A missing controller, an unreadable field and a value that is not an integer all count as no
    // balls.
    if (!controller || !game::core::readField(*controller, "ballsleft", balls) || !balls.is_number_integer()) return 0;
    return balls.get<int>();
}

void tellLevelController(const std::string& method) {
    game::core::callOn(game::core::firstInstance(kLevelControllerType), method);
}

void tellLevelController(const std::string& method, bool argument) {
    // The flag travels as a one-element JSON array, which is the argument list.
    game::core::callOn(game::core::firstInstance(kLevelControllerType), method, nlohmann::json::array({argument}));
}

}  // namespace game::launcher
