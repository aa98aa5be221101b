#pragma once
// The level-complete screen (panel "level_complete"): books the won level when it opens
// (next level, ball reward bar, rank), shows three stars in a timed sequence, fills the bar and
// offers a ball when it is full, pays the level's coins once per showing (plainly, or multiplied
// by the moving knob for a rewarded video), and after the plain claim runs the ad cadence.
#include <string>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/time/coroutine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class LevelComplete : public engine::Component {
    TT_COMPONENT(LevelComplete)
public:
    static constexpr const char* kPlayerRankKey = "PlayerRank";
    static constexpr const char* kIsBossLevelKey = "IsBossLevel";
    static constexpr const char* kDoubleCoinsReward = "DoubleCoins";
    static constexpr const char* kGetBallReward = "GetBall";
    static constexpr int kRankCap = 19;
    static constexpr int kBallsOnTheBar = 16;
    static constexpr int kCoinIcons = 15;
    static constexpr float kSetValuesDelay = 0.05f;
    static constexpr float kFillFirst = 0.25f;
    static constexpr float kFillPeriod = 0.01f;
    static constexpr float kOfferDelay = 0.2f;
    static constexpr float kCoinsRefreshDelay = 2.0f;
    static constexpr float kAfterClaimDelay = 2.5f;
    static constexpr float kKnobFreeze = 3.0f;

    // --- widgets a screen sets -------------------------------------------------------------
    std::vector<engine::Ref<engine::GameObject>> stars;
    engine::Ref<engine::GameObject> buttonContainer, claimButtonContainerWithAd;
    engine::Ref<engine::ui::Button> claimButton, doubleRewardButton, watchAdButton1;
    engine::Ref<engine::GameObject> SliderPanel, nobSlider;
    engine::Ref<engine::GameObject> rewardedCoinIcon, totalCoinIcon;
    engine::Ref<engine::ui::Text> rewardedCoinsText, finalScoreText, totalCoinsText;
    engine::Ref<engine::ui::Image> ballFillingImage;
    engine::Ref<engine::ui::Text> ballPercentageText;
    engine::Ref<engine::ui::Image> ballFillingImageOnLevelComplete, unlockNewBallImageOnCongratulationPanel;
    engine::Ref<engine::GameObject> unlockNewBallPanel, readyToUnlock, useIt, congratulationsPanel, leaderboardbtn;

    // --- settings and state ----------------------------------------------------------------
    float rewardIndex = 4.0f;
    int rewardedCoins = 50;
    int coinCounterLimit = 50;
    int counting = 0;
    int starCounter = 0;
    int currentUnlockedBallIndex = 0;
    float startFillAmount = 0.0f, endFillAmount = 0.0f, fillCounter = 0.0f;
    float xVal = 1.0f;
    int calculateRewardOnClaimButton = 0;
    int calculateRewardOnBonusLevel = 0;
    bool stopNobAnimation = false;
    // A showing pays once, whichever claim comes first.
    bool coinsClaimed = false;

    // Puts the screen on the panel when the panel has none yet; returns it.
    static LevelComplete* EnsureOn(engine::GameObject* panel);
    // The multiplier a knob child's horizontal scale stands for (whole part, at least 1).
    static int MultiplierOf(float knobScaleX);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void UnlockNextLevel();
    void CheckAllBall();
    void CheckAllBallGiven();
    void ValuesSettingOnStart();
    void SetValues();
    void FillBar();
    void ClaimButtonPressed();
    void WatchAdButtonPressed(const std::string& reward);
    void Delay();
    void NoThanksButtonPressed();
    void UseItButtonOnCongratulationPanel();
    void ExitButtonOnCongratulationPanel();
    void InvokeStartRewardCounter();
    void CalculateScore();
    void RateUscallBack();
    void CalculatePlayeraRank();
    void GaveRewardToUser();
    void GaveNewBallAsRewardToUser();
    void CancelInvokeFunction();
    void CallAd();
    void ShowSomePopupToUser();
    void CheckForNextMode();
    void UpdateCoins();

    static void reflect(engine::Reflector<LevelComplete>& r);

private:
    engine::Coroutine PlaySequence();
    void showStar(int index);
    void setKnobAnimation(bool on);
    void showPercent(float fill);
    void flyCoins();
    void wait2();
    void showBallOffer();
    int sequence_ = -1;
};
