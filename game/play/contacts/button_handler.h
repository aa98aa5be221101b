#pragma once
// A big button prop: red until a ball hits it, then green, and it sets its machinery moving.
#include <vector>

#include <glm/vec4.hpp>

#include "engine/anim/material.h"
#include "engine/object/component.h"

class ButtonHandler : public engine::Component {
    TT_COMPONENT(ButtonHandler)
public:
    static constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};

    std::vector<engine::Ref<engine::GameObject>> AnimatedObject;
    engine::SharedMaterial mymaterial;
    engine::Ref<engine::GameObject> hand;

    void OnEnable() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    static void reflect(engine::Reflector<ButtonHandler>& r);
};
