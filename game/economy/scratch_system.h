#pragma once
// The scratch layer in front of the card: while the finger is held, every frame stamps the
// mask where the pointer is (a stroke from the last point, so a fast drag leaves no gaps) and
// counts one stamp; after more than totalNumberOfChild stamps the layer goes and the card pays.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/ui/scratch_mask.h"

class ScratchSystem : public engine::Component {
    TT_COMPONENT(ScratchSystem)
public:
    int totalNumberOfChild = 90;
    // Mask cells across the layer (rows follow the layer's shape).
    int maskColumns = 80;
    glm::vec4 coverColour{0.74f, 0.76f, 0.82f, 1.0f};
    // The stamp's radius, in widths of the layer.
    float stampRadius = 0.09f;
    bool isPressed = false;
    int count = 0;
    bool isScratched = false;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // Where the pointer is in the layer's own 0..1 units (outside: beyond that range).
    glm::vec2 PointerOnLayer() const;
    engine::ui::ScratchMask* mask() const;

    static void reflect(engine::Reflector<ScratchSystem>& r);

private:
    void stamp();
    glm::vec2 last_{0.0f};
    bool hasLast_ = false;
};
