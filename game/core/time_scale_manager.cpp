#include "game/core/time_scale_manager.h"

#include "engine/runtime/engine.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/ui_manager.h"

void TimeScaleManager::OnEnable() {
    if (UI_Manager* registry = UI_Manager::instance.get()) {
        registry->ShowPanel(panels::kBottomBarPanel);
        MyConstants::appOpenCheck = true;
    }
    engine().clock().setTimeScale(1.0f);
    // A step that once did more; kept so the timing of the menu stays as it was.
    Invoke("wait", kIdleStepDelay, [] {});
}
