#pragma once
// Keeps the gesture host single and alive across scene loads: the first one of the run stays,
// the copies that later scenes bring remove themselves.
#include "engine/object/component.h"
#include "engine/object/game_object.h"

class GestureObject : public engine::Component {
    TT_COMPONENT(GestureObject)
public:
    static bool created;
    // The host that stayed; a run whose engine is gone starts over.
    static engine::Ref<engine::GameObject> host;

    void Awake() override;

    // No host yet, as at the start of a run.
    static void ResetStatics();

    // Lists `created` under "GestureObject" for the driver and the inspector.
    static void RegisterStatics();
};
