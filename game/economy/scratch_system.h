#pragma once
// The scratch layer in front of the card: while the finger is held, every frame stamps the
// mask where the pointer is (a stroke from the last point, so a fast drag leaves no gaps) and
// counts one stamp; after more than totalNumberOfChild stamps the layer goes and the card pays.
#include <glm/vec2.hpp>

#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/ui/scratch_mask.h"

class ScratchSystem : public engine::Component {
    TT_COMPONENT(ScratchSystem)
public:
    int totalNumberOfChild = 60;
    // The stamp's radius, in widths of the layer.
    float stampRadius = 0.09f;
    bool isPressed = false;
    int count = 0;
    bool isScratched = false;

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
