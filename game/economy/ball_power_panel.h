#pragma once
// The panel "BallPowerPanel" of the level scene: more damage per ball against the boss (and a
// mass step), and extra balls for a video.
#include <string>

#include "engine/object/component.h"
#include "engine/object/ref.h"

class BossLevelScript;

class BallPowerPanel : public engine::Component {
    TT_COMPONENT(BallPowerPanel)
public:
    static constexpr const char* kIsBossLevelKey = "IsBossLevel";
    static constexpr int kHealthStep = 10;
    static constexpr int kMassStep = 5;

    engine::Ref<BossLevelScript> bossLevelScript;

    void WatchAd(const std::string& kind);
    void gaveRewardPower() {}
    void gaveRewardMass() {}
    void gaveRewardExtraBalls();
    void buyButton();
    void buyMassButton();

    void Start() override;
    static void reflect(engine::Reflector<BallPowerPanel>& r);

private:
    BossLevelScript* boss();
};
