/*
 * Declares a ball carousel whose balls, prices and buttons are public fields, so other code can
 * change them between calls. Positions along the carousel are plain indices, and the number of
 * prices sets how many there are. Ad progress is addressed for each ball by a key built from a
 * prefix and its index.
 */
#pragma once
// The sliding ball carousel with buy and ad counters. It keeps its own selection ("SelectedBall"),
// which nothing else reads: it never changes the ball in play.
#include <string>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/ui/text.h"

class BallSelectionManager : public engine::Component {
    TT_COMPONENT(BallSelectionManager)
public:
    static constexpr const char* kSelectedBallKey = "SelectedBall";
    static constexpr float kStepDelay = 0.2f;
    static constexpr int kDefaultAds = 3;

    std::vector<engine::Ref<engine::GameObject>> balls;
    std::vector<int> ballsPrices;
    std::vector<int> rewardedIndex;
    int counter = 0;
    engine::Ref<engine::GameObject> forward, backward;
    engine::Ref<engine::GameObject> nextBallPosition, previousBallPosition, currentBallPosition;
    bool lerp = false;
    float speed = 6.0f;
    engine::Ref<engine::ui::Text> pricetext, rewardedText;
    std::string whicPrefString = "CarouselAdCounter";
    engine::Ref<engine::GameObject> buyButton, watchAdButton, selectButton, SelectedButton;

    void Next();
    void Back();
    void Buy();
    void Select();
    void GaveRewardToUser();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

    static void reflect(engine::Reflector<BallSelectionManager>& r);

private:
    // The price list gives the count, so balls needs an entry for every price wherever this count
    // bounds an index into it.
    int ballCount() const { return static_cast<int>(ballsPrices.size()); }
    void next();
    void back();
    void showBall(int index);
    void labels();
    void buttons();
    void moveTowards(int index, const engine::Ref<engine::GameObject>& place, float share);
    // With the default prefix, index 2 gives "CarouselAdCounter2". Changing the prefix leads to
    // other keys, and values under the old ones are no longer found.
    std::string adKey(int index) const { return whicPrefString + std::to_string(index); }
};
