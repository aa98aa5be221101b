#pragma once
// The countdown of a timed level: it runs while the level can be played and shows on the head-up
// bar; at zero with targets still standing the level is lost, as when the last ball has gone.
// A revive after that gives the clock a little time back, or the five balls could not be used.
#include <string>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/ui/text.h"

class LevelTimer : public engine::Component {
    TT_COMPONENT(LevelTimer)
public:
    static constexpr float kSecondsAfterRevive = 15.0f;
    static constexpr float kHurryBelow = 10.0f;  // the last seconds show in red

    float timeLeft = 0.0f;
    bool timeUp = false;
    engine::Ref<engine::GameObject> display;
    engine::Ref<engine::ui::Text> displayText;

    // "0:45"; whole seconds, rounded up so the clock reads 0:00 only when the time is up.
    static std::string Format(float seconds);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void reflect(engine::Reflector<LevelTimer>& r);

private:
    void buildDisplay();
    void showTime();
    void runOut();
};
