#pragma once
// The component types the screens of assets/ui/ and the calls by type name may name: the
// game's controllers, screens and button helpers.
#include "game/content/component_catalogue.h"

const game::content::ComponentCatalogue& ScreenComponentTypes();
