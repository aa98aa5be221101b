#pragma once
// The boss's health on the head-up bar, and its flinch: each hit shrinks the bar and punches the
// boss's scale up and back, so a hit that does not yet win is still seen to land.
#include <glm/vec3.hpp>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class BossLevelScript;

class BossHealthBar : public engine::Component {
    TT_COMPONENT(BossHealthBar)
public:
    static constexpr float kFlinchSeconds = 0.3f;
    static constexpr float kFlinchScale = 0.18f;  // how much bigger at the peak

    int fullHealth = 0;
    int shownHealth = 0;
    float flinchLeft = 0.0f;
    engine::Ref<engine::GameObject> display;
    engine::Ref<engine::ui::Image> fill;
    engine::Ref<engine::ui::Text> caption;

    // The part of the bar still full, 0..1.
    static float Fraction(int health, int fullHealth);
    // The flinch's scale factor with `left` of its seconds to go: 1 at both ends.
    static float FlinchFactor(float left);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void reflect(engine::Reflector<BossHealthBar>& r);

private:
    BossLevelScript* boss();
    void buildDisplay();
    void hideScoreBoard();
    void show(int health);
    glm::vec3 restScale_{1.0f};
    engine::Ref<engine::GameObject> hiddenBoard_;  // the score board, given back if the boss goes first
};
