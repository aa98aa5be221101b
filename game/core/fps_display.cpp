/*
 * Update smooths the frame time, and the text component's redraw callback formats the latest
 * value.
 */
#include "game/core/fps_display.h"

#include <cstdio>

#include "engine/object/reflector.h"
#include "engine/runtime/engine.h"

std::string FPSDisplay::FrameTimeText(float smoothedSeconds) {
    const double seconds = smoothedSeconds;
    char text[64];
    // The zero check avoids a division by zero before the first measured frame.
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", seconds * 1000.0, seconds > 0.0 ? 1.0 / seconds : 0.0);
    return text;
}

void FPSDisplay::Start() {
    abc = GetComponent<engine::ui::ImmediateText>();
    if (!abc) return;
    // The callback holds a Ref and tests it, so it does nothing once this component is gone.
    engine::Ref<FPSDisplay> self(this);
    abc->onRedraw = [self] {
        if (self) self->redraw();
    };
}

// Moves a tenth of the way to the new frame time: from 0.020 towards 0.030 gives 0.021.
void FPSDisplay::Update() { deltaTime += (engine().clock().unscaledDeltaTime() - deltaTime) * 0.1f; }

void FPSDisplay::redraw() {
    if (abc) abc->text = FrameTimeText(deltaTime);
}

void FPSDisplay::reflect(engine::Reflector<FPSDisplay>& r) {
    r.field("deltaTime", &FPSDisplay::deltaTime).field("abc", &FPSDisplay::abc);
}
