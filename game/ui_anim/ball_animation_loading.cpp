/*
 * Moves the ball in fixed steps and loads the next scene on a timer of its own. Start leaves both
 * to delayed calls; clearing reached lets FixedUpdate move the ball, and arrive sets it again. The
 * load does not wait for the arrival.
 */
#include "game/ui_anim/ball_animation_loading.h"

#include <glm/geometric.hpp>

#include "engine/log/log.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_layout.h"
#include "engine/object/reflector.h"
#include "game/ui_anim/transition_rotate.h"

void BallAnimationLoading::Start() {
    Invoke("setOff", kSetOffDelay, [this] {
        reached = false;
        // Counted from here, so the load comes 1.25 + 2 = 3.25 seconds after Start.
        Invoke("loadNextScene", kLoadDelay, [this] { loadNextScene(); });
    });
}

void BallAnimationLoading::FixedUpdate() {
    if (reached || !ball || !target) return;
    const glm::vec3 from = ball->transform().position();
    const glm::vec3 to = target->transform().position();
    const glm::vec3 way = to - from;
    const float left = glm::length(way);
    // At speed 1000, scale 1.5 and a 0.02 second step this is 30 pixels.
    const float most = speed * unitScale() * engine().clock().fixedDeltaTime();
    // The last step lands on the target instead of passing it; the zero test prevents a division
    // by a left of 0.
    ball->transform().setPosition(left <= most || left == 0.0f ? to : from + way / left * most);
    if (glm::length(to - ball->transform().position()) < kArrivalDistance) arrive();
}

void BallAnimationLoading::arrive() {
    for (engine::GameObject* shown : {b1.get(), b2.get(), b3.get()})
        if (shown) shown->SetActive(true);
    for (engine::GameObject* hidden : {c1.get(), c2.get()})
        if (hidden) hidden->SetActive(false);
    reached = true;
    if (auto* spin = ball->GetComponent<TransitionRotate>()) spin->setEnabled(false);
}

void BallAnimationLoading::loadNextScene() {
    // Asked once, when the timer fires; a held load is not tried again from here.
    if (holdsLoad && holdsLoad()) return;
    engine::SceneManager& scenes = engine().scenes();
    const int next = scenes.activeSceneIndex() + 1;
    if (next >= scenes.sceneCountInBuildSettings()) {
        engine::Log::warning("the loading ball's scene is the last one: no next scene to load");
        return;
    }
    scenes.LoadScene(next);
}

float BallAnimationLoading::unitScale() const {
    const engine::ui::Canvas* canvas = ball ? engine::ui::rootCanvasOf(*ball) : nullptr;
    // Without a ball or canvas, speed counts in world units.
    return canvas ? canvas->scaleFactor() : 1.0f;
}

void BallAnimationLoading::reflect(engine::Reflector<BallAnimationLoading>& r) {
    r.field("ball", &BallAnimationLoading::ball)
        .field("target", &BallAnimationLoading::target)
        .field("speed", &BallAnimationLoading::speed)
        .field("b1", &BallAnimationLoading::b1)
        .field("b2", &BallAnimationLoading::b2)
        .field("b3", &BallAnimationLoading::b3)
        .field("c1", &BallAnimationLoading::c1)
        .field("c2", &BallAnimationLoading::c2)
        .field("reached", &BallAnimationLoading::reached);
}
