#pragma once
// The roulette: lights balls 1 to 8 in turn for 3 s, then unlocks one of those not yet won, for
// coins or for a video. When none is left it draws nothing, says so and charges nothing.
#include <string>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

class UnlockTheBall : public engine::Component {
    TT_COMPONENT(UnlockTheBall)
public:
    static constexpr const char* kUnlockBallPrefix = "UnlockBall";
    static constexpr const char* kBallsUnlockedPrefix = "BallsUnlocked";
    static constexpr const char* kBallsUnlockRecordPrefix = "BallsUnlockRecord";
    static constexpr int kBalls = 9;  // the starter and the eight of the wheel
    static constexpr int kLockAtTotalUnlock = 8;
    static constexpr float kRouletteStart = 0.1f;
    static constexpr float kRouletteStep = 0.35f;
    static constexpr float kRouletteLength = 3.0f;

    // Index 0 to 8; child 0 the highlight, children 1 and 2 the unlocked look, child 3 the lock.
    std::vector<engine::Ref<engine::GameObject>> totalBall;
    int RandomPriceValue = 300;
    std::vector<engine::Sprite> colorBallSprites;
    engine::Ref<engine::ui::Image> gotBallImage, Selected;
    engine::Ref<engine::ui::Text> totalCoins;
    engine::Ref<engine::ui::Text> messageText;
    engine::Ref<engine::GameObject> insufficientCoins, rewardPanelByCoinsAd, storePanel, notAvailableAd, ballGotPanel;
    engine::Ref<engine::ui::Button> BuyButton, watchAdButton;
    // An index may be drawn only while this list does not hold it; the starter is never drawn.
    std::vector<int> RandBonusList = {0, -1, -1, -1, -1, -1, -1, -1, -1};
    int count = 0;
    int previousValue = 0;
    bool isComplete = true;

    void CallingRandupperFunc();
    void GenerateRandomBallByWatchAd();
    void selectedBall(int index);
    void ballButtonPressed() {}
    void Cancel() {}
    // Whether any ball is left to win.
    bool AnyBallLeft() const;
    bool IsSpinning() const;

    void Awake() override;
    void OnEnable() override;

    static void reflect(engine::Reflector<UnlockTheBall>& r);

private:
    void drawButtons();
    void setButtons(bool clickable);
    void showHighlight(int index, bool on);
    void startRoulette(bool paid);
    void RandomGenerator();
    void BuyBall();
    void BuyBallFuncByAd();
    void award(int index);
    int drawIndex();
    void nothingLeft();
    void refreshCoins();
};
