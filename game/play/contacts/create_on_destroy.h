#pragma once
// A breakable prop: a ball that hits it hard enough smashes it, at the cost of that ball.
#include <string>

#include "engine/object/component.h"

class CreateOnDestroy : public engine::Component {
    TT_COMPONENT(CreateOnDestroy)
public:
    float requiredForce = 10.0f;
    bool killed = false;
    engine::Ref<engine::GameObject> scoreobject;
    std::string crushSound;
    engine::Ref<engine::GameObject> Gamemanager;

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    static void reflect(engine::Reflector<CreateOnDestroy>& r);
};
