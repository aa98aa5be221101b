#pragma once
// The bonus level: a knob slides on a bar; the tap stops it and its place picks the multiplier
// (2 to 5) and the pair of walls that will not give way. Two seconds later a ball is rolled down
// the lane, breaks the walls before the chosen pair and stops there, which pays 20 coins times
// the multiplier, once.
#include <string>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/ui/text.h"

class BowlingMiniGame : public engine::Component {
    TT_COMPONENT(BowlingMiniGame)
public:
    static engine::Ref<BowlingMiniGame> instance;
    static constexpr float kHeavyWallMass = 900000.0f;
    static constexpr float kShootDelay = 2.0f;
    static constexpr int kCoinsPerMultiplier = 20;
    static constexpr int kCoinIcons = 10;
    static constexpr float kCoinFlightSeconds = 1.0f;
    static constexpr const char* kBreakableTag = "BonusWalls";

    engine::Ref<engine::ui::Text> totalCoinsText, totalCoinsText_LevelComplete, rewardedCoins;
    engine::Ref<engine::GameObject> nobSlider;
    engine::Ref<engine::GameObject> ballPrefab, spwanPoint;
    float force = 9000.0f;
    engine::Ref<engine::GameObject> troopModel, bombParticle, confettie, mainCameraForBowling;
    engine::Ref<engine::GameObject> game1Obj2X, game2Obj2X, game1Obj3X, game2Obj3X;
    engine::Ref<engine::GameObject> game1Obj4X, game2Obj4X, game1Obj5X, game2Obj5X;
    engine::Ref<engine::GameObject> popPosition, dispatchPosition;
    // The button that ends the mini-game, shown once the reward is paid.
    engine::Ref<engine::GameObject> collectButton;
    // The tap button, put away once tapped: one roll per bonus level.
    engine::Ref<engine::GameObject> tapButton;
    engine::Ref<engine::GameObject> ball;
    bool tapped = false;
    bool rewardPaid = false;

    // The multiplier a knob at local x picks; 0 outside the bar.
    static int MultiplierAt(float knobX);
    // The one on the tap-to-shoot screen; the lane of each level scene plays through it.
    static BowlingMiniGame* OnScreen();

    // A fresh bonus level: the knob slides again and nothing is tapped or paid yet.
    void NewRound();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void UpdateCoins();
    void TapButtonPressed();
    void Shoot();
    void PlayParticles();
    void PlayCoinsAnimation();
    void NoThanksButtonPressed();
    void WatchAd(const std::string& reward);
    // The paying wall was hit: pays the first time of this bonus level only.
    void WallReached();

    static void reflect(engine::Reflector<BowlingMiniGame>& r);

private:
    void hideTheLane();
    void flyCoins();

    engine::Ref<engine::GameObject> levelCamera_;
    bool hudWasOpen_ = false;
};
