#pragma once
// The ball shop on the panel "ball_selection": one tile per ball, bought for coins, for rewarded
// videos or in the store, drawn at random in a range for coins or a video, and free coins for a
// video. ChangeTexture is the one operation that makes a ball owned and in use.
#include <string>
#include <vector>

#include "engine/anim/material.h"
#include "engine/object/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/core/dependency_injection.h"

class ItemDetail;

struct BallInfo {
    int ballIndex = 0;
    std::string ballName;
    engine::Sprite ballSprite;
    engine::TextureDesc ballTexture;
    engine::TextureDesc ballNormalMap;
};

class ItemSelectionManager : public DependencyInjection<ItemSelectionManager> {
    TT_COMPONENT(ItemSelectionManager)
public:
    static constexpr const char* kUnlockBallRandomReward = "UnlockBallRandom";
    static constexpr const char* kFreeCoinsReward = "FreeCoins";
    static constexpr int kFreeCoins = 100;
    static constexpr int kFreeCoinsIcons = 10;
    static constexpr float kAdDelay = 0.1f;
    static constexpr float kDrawStart = 0.1f;
    static constexpr float kDrawPeriod = 0.5f;
    static constexpr int kDrawSteps = 5;
    static constexpr float kPanelStepDelay = 2.0f;
    static constexpr float kLevelBannerDelay = 0.5f;

    std::vector<BallInfo> ballInfo;
    int selectedBallIndex = 0;
    // The tiles, index = ball index; each carries an ItemDetail.
    std::vector<engine::Ref<engine::GameObject>> allButtons;
    engine::Ref<engine::ui::Text> totalCoins, totalCoins1;
    int randomPrice = 500;
    int startRandomIndex = 1;
    int endRandomIndex = 8;
    engine::Ref<engine::GameObject> RandomUnlockButton, _popPosition, _dispatchPosition, ballSelectionDialogueBG,
        insufficientCoinsPanel, notnow;
    // Shown when a draw finds no ball left in its range.
    engine::Ref<engine::ui::Text> messageText;
    engine::SharedMaterial ballMaterial;
    // The tile grid: its child 0 is the tile every other ball's tile is copied from, laid out
    // tileColumns to a row, tileStepX by tileStepY apart, from the grid's top left corner.
    engine::Ref<engine::GameObject> tileContent;
    int tileColumns = 6;
    float tileStepX = 170.0f;
    float tileStepY = 260.0f;
    // The large picture of the tapped ball.
    engine::Ref<engine::ui::Image> preview;
    int tempVal = 0;
    int counter = 0;
    int randomValue = 0;

    void ChangeTexture(int index);
    void CheckAllItemsUI();
    // Both add amount (a charge passes a negative one); a charge the balance cannot cover is
    // refused and false. Then both coin labels show the balance.
    bool DeductTotalCoins(int amount, const std::string& feature);
    void AddInTotalCoins(int amount);
    void CommonBallButtonPressed() { setRange(1, 8); }
    void SpecialBallButtonPressed() { setRange(8, 16); }
    void RareBallButtonPressed() { setRange(16, 24); }
    void UnlockRandom();
    void Randomizing();
    void WatchAd(const std::string& reward);
    void GaveReward();
    void UnlockAllItemByInapps(const std::string& productId);
    void SuccessfullyPurchased();
    void CrossButtonPressed();
    void ChangeMaterial(const engine::TextureDesc& texture, const engine::TextureDesc& normalMap);
    // A not-owned ball of the random range, -1 when every one is owned.
    int FindRandomValue();
    bool IsDrawing() const;
    // One tile per catalogue ball in tileContent, set up for its ball; allButtons lists them.
    void EnsureTiles();

    void Awake() override;
    void Start() override;
    void OnEnable() override;

    static void reflect(engine::Reflector<ItemSelectionManager>& r);

private:
    void setRange(int begin, int end);
    void RandomeItemFinding();
    void refreshCoins();
    ItemDetail* tile(int index) const;
    void noBallLeft();
    bool inMenuScenes() const;
    void wait1();
    void wait2();
    void wait3();
    void wait4();
    void showBanner();
    void hideBanner();
};
