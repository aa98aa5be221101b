#pragma once
// One card of the episode carousel: locked or unlocked look, its play button, and its star
// figure and bar from its environment's progress.
#include <string>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class EpisodeSelection;

class EpisodeInfo : public engine::Component {
    TT_COMPONENT(EpisodeInfo)
public:
    static constexpr float kStarsDelay = 0.05f;
    static constexpr int kStarsPerEnvironment = 261;

    engine::Ref<engine::GameObject> lockedImage;
    engine::Ref<engine::GameObject> unlockedImage;
    int episodeIndex = 0;
    engine::Ref<engine::ui::Text> starCountText;
    bool unlockEpisode = false;
    std::string episodePref;
    std::string environmentName;
    engine::Ref<engine::ui::Image> filled;
    // The card's own button; empty: the button on the card's object.
    engine::Ref<engine::ui::Button> button;

    bool IsUnlocked() const;
    void CheckLocking();
    void CheckUIOnReward();
    void StarsCountFunction();

    void OnEnable() override;

    static void reflect(engine::Reflector<EpisodeInfo>& r);

private:
    EpisodeSelection* selection() const;
    void showLooks(bool unlocked);
};
