#pragma once
// The fortune wheel (panel "spinner_popup"): a free first spin, later spins for a rewarded
// video; a spin turns the wheel 4 s with a smooth ease and stops exactly on the sector drawn
// before it starts; coin sectors pay through the ledger with the coin effect, ball sectors give
// the ball (coins when it is owned). Closing after the level-complete offer plays the next level.
#include <array>
#include <string>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class FortuneWheelManager : public engine::Component {
    TT_COMPONENT(FortuneWheelManager)
public:
    static constexpr float kSpinSeconds = 4.0f;
    static constexpr float kFullTurns = 1800.0f;
    static constexpr float kBackButtonDelay = 3.0f;
    static constexpr float kCoinsLabelDelay = 2.0f;
    static constexpr float kAdDelay = 0.1f;
    static constexpr const char* kFreeSpinReward = "FreeSpin";
    static constexpr const char* kLedgerFeature = "FortuneWheel";

    // One sector: the whole angle the spin ends on (negated), its coins, and the ball it gives
    // (0: none); a ball sector pays its coins when that ball is owned.
    struct Sector {
        int angle;
        int coins;
        int ball;
    };
    static constexpr std::array<float, 9> kSectorAngles = {36, 72, 108, 180, 216, 252, 288, 324, 0};
    static constexpr std::array<Sector, 9> kSectors = {{
        {0, 30, 0}, {-36, 60, 18}, {-72, 50, 0}, {-108, 50, 0}, {-180, 90, 0},
        {-216, 70, 19}, {-252, 80, 0}, {-288, 80, 0}, {-324, 100, 20},
    }};
    // The sector that the resting angle a stands for, or null.
    static const Sector* SectorAt(int a);
    // The eased share of the turn after t of the 4 s (0..1).
    static float Ease(float t);

    static engine::Ref<FortuneWheelManager> instance;

    bool _isStarted = false;
    std::array<float, 9> _sectorsAngles{};
    float _finalAngle = 0.0f;
    float _startAngle = 0.0f;
    float _currentLerpRotationTime = 0.0f;
    engine::Ref<engine::GameObject> Pin, Circle;
    int CurrentCoinsAmount = 1000;
    int calculateReward = 0;
    engine::Ref<engine::GameObject> Backbutton, unlockBallPanelCongratulation, coinsPanel, hintsPanel, watchAdButton,
        spinButton, closeButton, noThanksButton;
    engine::Ref<engine::ui::Text> totalCoinsText, coinsText, hintsText;
    engine::Ref<engine::GameObject> ball20Image, coin20Image, ball19Image, coin19Image, ball18Image, coin18Image;
    engine::Ref<engine::ui::Image> ballIcon;
    engine::Ref<engine::GameObject> startPosCoins, endPosCoins;
    int ballSelectedIndex = 0;
    // The sector index the running (or last) spin was drawn to stop on; -1 before any.
    int drawnSector = -1;
    float wheelDiameter = 820.0f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    void TurnWheel();
    void WatchAd(const std::string& reward);
    void GaveRewardToUser();
    void UseItButtonOnCongratulationPanel();
    void ExitButtonOnCongratulationPanel();
    void CloseButtonPressed();
    void Update_Coins();
    void CheckAvailBall();
    void GiveAwardByAngle();
    void GaveCoinsToUser(int coins);
    void GaveBallToUser(int ball);

    static void ResetStatics() { instance.reset(); }
    static void reflect(engine::Reflector<FortuneWheelManager>& r);

private:
    bool wired() const { return spinButton && Circle; }
    void setCircleAngle(float degrees);
    void setPinTilt(float degrees);
    // The award of the spin in progress is given once, however often the award step runs.
    bool awardPending_ = false;
};
