#pragma once
// A count-up bar: it grows, ticks ten times 0.2 s apart, shrinks back, hides its holder and
// lets the claim button be pressed.
#include <glm/vec3.hpp>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ui_anim/tween_run.h"

class CoinsCounter : public engine::Component {
    TT_COMPONENT(CoinsCounter)
public:
    static constexpr const char* kTickKey = "TotalCoins";
    static constexpr int kTicks = 10;
    static constexpr float kFirstTick = 0.1f;
    static constexpr float kTickPeriod = 0.2f;
    static constexpr float kScaleSeconds = 0.3f;

    glm::vec3 _fromSize{1.0f};
    glm::vec3 _toSize{1.2f};
    engine::Ref<engine::ui::Text> coinText;
    int checker = 0;
    engine::Ref<engine::GameObject> coinsBar;
    engine::Ref<engine::GameObject> coinsBarParent;
    engine::Ref<engine::ui::Button> claimButton;

    void StartCounter();
    void Counting();
    void Update() override;

    static void reflect(engine::Reflector<CoinsCounter>& r);

private:
    void scaleBar(glm::vec3 size);
    TweenRun scale_;
};
