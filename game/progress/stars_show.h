#pragma once
// A second result screen of the level scene: names the level and the environment, shows three
// stars one after another, counts a coin figure up to 50 and then lets the player go on. It
// never changes the balance itself.
#include <string>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/time/coroutine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

class StarsShow : public engine::Component {
    TT_COMPONENT(StarsShow)
public:
    static constexpr int kCountTo = 50;
    static constexpr float kStepDelay = 0.05f;
    static constexpr float kStepPeriod = 0.009f;
    static constexpr float kButtonsAfter = 3.0f;

    int count = 0;
    std::vector<engine::Ref<engine::GameObject>> stars;
    engine::Ref<engine::GameObject> addingCoins;
    engine::Ref<engine::ui::Button> nextButton, restartButton, homeButton, claimButton, x2tButton;
    engine::Ref<engine::GameObject> buttonContainer, handTut;
    engine::Ref<engine::ui::Text> totalCoinsText, totalCoinsTextUpper;
    engine::Ref<engine::GameObject> totalCoinIcon, rewardedCoinIcon;
    engine::Ref<engine::ui::Text> levelNumber;
    std::vector<engine::Sprite> modeIcons;
    engine::Ref<engine::ui::Text> modeNameText, modeCurrentLevelNumberText;
    engine::Ref<engine::ui::Image> modeNameIcon;
    int counting = 0;

    // The icon index of an environment in modeIcons; -1 when it has none.
    static int IconIndexOf(const std::string& environment);

    void OnEnable() override;
    void OnDisable() override;

    void ModeIconShow();
    void InvokeStart();
    void CalculateScore();
    void InvokeStartTotalCoins();
    void CalculateTotalScore();
    void UnlockNextLevel();
    void enbu();
    void Show();
    void Next();
    void WatchAd(const std::string& reward);
    void GaveRewardToUser();

    static void reflect(engine::Reflector<StarsShow>& r);

private:
    engine::Coroutine starSequence();
    void setButtonsInteractable(bool on);
    int sequence_ = -1;
};
