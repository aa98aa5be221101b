#pragma once
// The throwable-item offer: picks an item at random when shown; the first uses are free, then
// each costs a rewarded video. Giving it swaps the table balls for the item for one throw.
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "game/core/dependency_injection.h"

class RandomThroughableItemUIManager : public DependencyInjection<RandomThroughableItemUIManager> {
    TT_COMPONENT(RandomThroughableItemUIManager)
public:
    static constexpr const char* kRewardName = "GetRandomItem";
    // Free uses granted by a watched video.
    static constexpr int kFreeUsesAfterReward = 100;

    engine::Ref<engine::ui::Image> throughableObjectImage;
    std::vector<engine::Sprite> throughableObjectsSprites;
    engine::Ref<engine::GameObject> adIcon;
    engine::Ref<engine::GameObject> notification;
    int randomValue = 0;

    void OnEnable() override;
    void FindRandom();
    void WatchAd(const std::string& reward);
    void GaveRewardToUser();

    static void reflect(engine::Reflector<RandomThroughableItemUIManager>& r);

private:
    void giveItem();
    static int freeUses();
};
