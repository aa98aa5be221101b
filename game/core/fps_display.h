#pragma once
// The frame-time probe: a smoothed frame time shown in a screen corner as "16.7 ms (60 fps)".
#include <string>

#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/ui/immediate_text.h"

class FPSDisplay : public engine::Component {
    TT_COMPONENT(FPSDisplay)
public:
    float deltaTime = 0.0f;
    engine::Ref<engine::ui::ImmediateText> abc;

    static std::string FrameTimeText(float smoothedSeconds);

    void Start() override;
    void Update() override;
    static void reflect(engine::Reflector<FPSDisplay>& r);

private:
    void redraw();
};
