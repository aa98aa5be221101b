/*
 * Slides a panel to the canvas centre when it is enabled and away again on Cancel. Both directions
 * go through moveTo, which hands run_ a straight path from the present position, and Update
 * advances it. The closing slide also passes a completion callback that calls Wait.
 */
#include "game/ui_anim/tween_position.h"

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "engine/ui/rect_transform.h"

glm::vec3 TweenPosition::canvasCentre() const {
    if (engine::GameObject* canvas = engine().world().Find(kCanvasName)) return canvas->transform().position();
    return transform().position();
}

// Shifts the object by its own width or height from where it stands now, then slides it to the
// centre. Without a RectTransform the size is zero, so it starts in place.
void TweenPosition::OnEnable() {
    glm::vec2 size(0.0f);
    if (auto* rect = GetComponent<engine::ui::RectTransform>()) size = {rect->width(), rect->height()};
    glm::vec3 away = transform().localPosition();
    switch (transitionInType) {
        case SlideFromLeft: away.x -= size.x; break;
        case SlideFromRight: away.x += size.x; break;
        case SlideFromTop: away.y += size.y; break;
        case SlideFromBottom: away.y -= size.y; break;
    }
    transform().setLocalPosition(away);
    moveTo(canvasCentre(), speed, openEasingType, false);
}

// For a canvas whose corner is at the origin, the exit lies one full canvas size from the centre:
// with c.x = 540, left goes to -540 and right to 1620.
void TweenPosition::Cancel() {
    const glm::vec3 c = canvasCentre();
    glm::vec3 out = c;
    switch (transitionOutType) {
        case SlideOutToLeft: out.x = -c.x; break;
        case SlideOutToRight: out.x = 3.0f * c.x; break;
        case SlideOutToTop: out.y = 3.0f * c.y; break;
        case SlideOutToBottom: out.y = -c.y; break;
    }
    moveTo(out, close_Speed, closeEasingType, true);
}

void TweenPosition::moveTo(glm::vec3 target, float seconds, EaseType ease, bool hideAfter) {
    // Captured by value, so a Cancel during the opening slide leaves from the point reached so
    // far.
    const glm::vec3 start = transform().position();
    run_.begin(
        seconds, ease, [this, start, target](float k) { transform().setPosition(start + (target - start) * k); },
        hideAfter ? std::function<void()>([this] { Wait(); }) : nullptr);
}

// Unscaled time keeps the slide independent of the game's time scale.
void TweenPosition::Update() { run_.step(engine().clock().unscaledDeltaTime()); }

// Hides the parent along with everything under it, or the object itself when it has no parent.
void TweenPosition::DisableParent() {
    engine::GameObject* parent = gameObject()->parent();
    (parent ? parent : gameObject())->SetActive(false);
}

void TweenPosition::reflect(engine::Reflector<TweenPosition>& r) {
    r.field("speed", &TweenPosition::speed)
        .field("close_Speed", &TweenPosition::close_Speed)
        .field("openEasingType", &TweenPosition::openEasingType)
        .field("closeEasingType", &TweenPosition::closeEasingType)
        .field("transitionInType", &TweenPosition::transitionInType)
        .field("transitionOutType", &TweenPosition::transitionOutType)
        .method("Cancel", &TweenPosition::Cancel)
        .method("DisableParent", &TweenPosition::DisableParent);
}
