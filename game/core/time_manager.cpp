/*
 * Sets the clock's time scale on each update, either pinned by the held key or climbing back
 * towards 1.
 */
#include "game/core/time_manager.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/object/reflector.h"
#include "engine/runtime/engine.h"

void TimeManager::Update() {
    engine::Clock& clock = engine().clock();
    if (engine::Input::GetKey(engine::Key::Space)) {
        clock.setTimeScale(slowdownFactor);
        clock.setFixedDeltaTime(clock.timeScale() * kNormalFixedStep);
        return;
    }
    // Unscaled time keeps the climb even while the game runs slowly: from 0.25 with a length of 2,
    // one real second leads to 0.75.
    const float recovered = clock.timeScale() + (1.0f / slowdownLength) * clock.unscaledDeltaTime();
    clock.setTimeScale(std::clamp(recovered, 0.0f, 1.0f));
}

void TimeManager::reflect(engine::Reflector<TimeManager>& r) {
    r.field("slowdownFactor", &TimeManager::slowdownFactor).field("slowdownLength", &TimeManager::slowdownLength);
}
