/*
 * Fills a scenery's root with its catalogue content on the first Build call.
 */
#include "game/play/scenery/scenery_on_demand.h"

#include "engine/object/game_object.h"
#include "engine/runtime/engine.h"
#include "game/play/scenery/scenery_builder.h"
#include "game/play/scenery/scenery_catalogue.h"

void SceneryOnDemand::Build() {
    if (built) return;
    // Set before the lookup, so an unknown name is not looked up again.
    built = true;
    if (const auto* found = game::play::SceneryCatalogue::Default().find(look))
        game::play::BuildSceneryContent(engine().world(), *found, *gameObject());
}
