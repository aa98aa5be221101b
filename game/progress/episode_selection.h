#pragma once
// The episode carousel of the panel "episode_selection": one card shown at a time, arrows to
// the next and previous card, the chain that opens an episode once four levels of the one
// before are done, and the unlock animation after a new mode was announced.
#include <string>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

class EpisodeInfo;

class EpisodeSelection : public engine::Component {
    TT_COMPONENT(EpisodeSelection)
public:
    static constexpr float kWaitDelay = 1.0f;
    static constexpr float kUnlockAnimationSeconds = 5.0f;
    static constexpr int kOpensNextAt = 5;
    static constexpr int kLastCounter = 5;

    engine::Ref<engine::ui::Text> totalStars;
    std::vector<engine::Ref<engine::GameObject>> Episode;
    engine::Ref<engine::ui::Button> Forward;
    engine::Ref<engine::ui::Button> Backward;
    engine::Ref<engine::GameObject> lockImageWithAnimation;
    int counter = 0;
    int unlockedEpisodeNumber = 0;
    std::string episodeName;

    // The carousel on its panel, or null.
    static EpisodeSelection* OnPanel();
    // The chain rule: writes "Episode" and "ModePopup" keys to 1, never back.
    static void CheckEpisodeUnlocking();

    void SelectMode(const std::string& environment);
    void next();
    void back();
    void PlayModeUnlockingAnimation();
    // After the rewarded unlock of a level: the chain and the cards' looks.
    void AfterLevelUnlocked();
    EpisodeInfo* card(int index) const;

    void OnEnable() override;

    static void reflect(engine::Reflector<EpisodeSelection>& r);

private:
    void wait();
    void wait1();
    void showCard(int index, bool on);
    void setArrowsInteractable(bool on);
};
