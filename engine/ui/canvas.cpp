/*
 * Works out the scale between canvas units and screen pixels, and keeps the canvas registered with
 * the UI module while it is enabled. Without a UI module, registration and forced layout do
 * nothing.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_module.h"

namespace engine::ui {

float Canvas::scaleFactor() const {
    if (!scaleWithScreenSize || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const glm::vec2 screen = screenSizeOf(*gameObject());
    // Blending logarithms lets doubling and halving cancel out. With reference 1080 by 1920, a
    // 2160 by 960 screen and match 0.5, the logs are 1 and -1, the blend 0 and the scale 1, where
    // a plain average of the ratios gives 1.25.
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

glm::vec2 Canvas::size() const { return screenSizeOf(*gameObject()) / scaleFactor(); }

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so the canvas does not find itself.
    for (const GameObject* o = gameObject()->parent(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::ForceUpdateCanvases() {
    if (Engine* e = Engine::current())
        if (auto* ui = e->module<UiModule>()) ui->UpdateLayout();
}

void Canvas::Awake() {
    // OnEnable leaves this number alone, so switching a canvas off and on does not change its
    // place among equal sortingOrder values.
    if (auto* ui = engine().module<UiModule>()) order_ = ui->nextCanvasOrder();
}

void Canvas::OnEnable() {
    if (auto* ui = engine().module<UiModule>()) ui->add(this);
}

void Canvas::OnDisable() {
    if (auto* ui = engine().module<UiModule>()) ui->remove(this);
}

void Canvas::reflect(Reflector<Canvas>& r) {
    r.field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("scaleWithScreenSize", &Canvas::scaleWithScreenSize)
        .field("sortingOrder", &Canvas::sortingOrder)
        .property<float>("scaleFactor", [](const Canvas& c) { return c.scaleFactor(); });
}

}  // namespace engine::ui
