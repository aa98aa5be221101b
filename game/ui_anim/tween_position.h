#pragma once
// A panel that slides in from one side of the canvas when shown and, on Cancel, slides out to
// a side and then hides its parent. The engine gives no frames to a hidden object, so a plain
// hide ends the slide where it is.
#include "engine/object/component.h"
#include "game/ui_anim/easing.h"
#include "game/ui_anim/tween_run.h"

class TweenPosition : public engine::Component {
    TT_COMPONENT(TweenPosition)
public:
    enum TransitionIn { SlideFromLeft, SlideFromRight, SlideFromTop, SlideFromBottom };
    enum TransitionOut { SlideOutToLeft, SlideOutToRight, SlideOutToTop, SlideOutToBottom };
    static constexpr const char* kCanvasName = "Canvas";

    float speed = 0.5f;
    float close_Speed = 0.5f;
    EaseType openEasingType = EaseType::OutBack;
    EaseType closeEasingType = EaseType::InBack;
    TransitionIn transitionInType = SlideFromLeft;
    TransitionOut transitionOutType = SlideOutToRight;

    void OnEnable() override;
    void OnDisable() override { run_.stop(); }
    void Update() override;
    void Cancel();
    void Wait() { DisableParent(); }
    void DisableParent();
    bool isMoving() const { return run_.running; }

    static void reflect(engine::Reflector<TweenPosition>& r);

private:
    void moveTo(glm::vec3 target, float seconds, EaseType ease, bool hideAfter);
    glm::vec3 canvasCentre() const;
    TweenRun run_;
};
