#pragma once
// A scenery that is built the first time it is asked for: a level shows one of the four, so
// the other three cost nothing.
#include <string>

#include "engine/object/component.h"
#include "engine/object/reflector.h"

class SceneryOnDemand : public engine::Component {
    TT_COMPONENT(SceneryOnDemand)
public:
    std::string look;  // its name in the scenery catalogue
    bool built = false;

    // Builds the ground, props, shelves and slides under this object, once.
    void Build();

    static void reflect(engine::Reflector<SceneryOnDemand>& r) {
        r.field("look", &SceneryOnDemand::look).field("built", &SceneryOnDemand::built).method("Build", &SceneryOnDemand::Build);
    }
};
