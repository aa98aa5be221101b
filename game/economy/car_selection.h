#pragma once
// A list of balls with price, lock and select buttons (its names come from a car screen; every
// "car" is a ball). It writes the same ownership keys as the shop and changes the ball in use.
#include <string>
#include <vector>

#include "engine/anim/material.h"
#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/ui/text.h"

class CarSelection : public engine::Component {
    TT_COMPONENT(CarSelection)
public:
    static constexpr float kAppearStep = 0.15f;
    // The price of a ball the catalogue does not sell for coins.
    static constexpr int kDefaultPrice = 1000;

    static engine::Ref<CarSelection> instance;

    // One picture per ball: child 0 the appear marker, child 1 the lock.
    std::vector<engine::Ref<engine::GameObject>> lockImages;
    std::vector<int> prices;
    std::vector<int> levelNumberForUnlockingBall;
    // buyButton's child 0 carries the price text, levelNumber's child 0 its text.
    engine::Ref<engine::GameObject> buyButton, levelNumber, watchAdButton, selectButton, selectedButton;
    int ID = 0;
    int counter = 0;
    engine::Ref<engine::GameObject> insufficientCoins;
    engine::Ref<engine::ui::Text> totalCoins;
    engine::SharedMaterial ballMaterial;

    void OnShowCar(int id);
    void ShowBallOnStart(int id);
    void OnBuyCar();
    void GetPurchasedBall();
    void GetBallByWatchingAd();
    void GetBallByLevelNumber();
    void GetUnlockButtons() { GetPurchasedBall(); }
    void SetColor();
    void SetMaterialOfBall(int id);
    // The select button: the ball shown goes into use when it is owned.
    void SelectShown() { SetMaterialOfBall(ID); }
    void WatchAd(const std::string& reward);
    void RewardToUser();
    void UnlockedBallCallback();
    void Update_Coins();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void ResetStatics() { instance.reset(); }
    static void reflect(engine::Reflector<CarSelection>& r);

private:
    int ballCount() const { return static_cast<int>(prices.size()); }
    bool valid(int id) const { return id >= 0 && id < ballCount(); }
    void showLock(int id, bool on);
    void setPriceText(int id);
    void showOwnedButtons(int id);
    void appearStep();
};
