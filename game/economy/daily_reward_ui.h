#pragma once
// One day of the daily calendar: its number, its gift, and a look for each state (the gift to
// claim now, one still to come, one claimed).
#include <glm/vec2.hpp>
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/daily_calendar.h"

class DailyRewardUI : public engine::Component {
    TT_COMPONENT(DailyRewardUI)
public:
    enum DailyRewardState { UNCLAIMED_AVAILABLE = 0, UNCLAIMED_UNAVAILABLE = 1, CLAIMED = 2 };

    int day = 0;
    Reward reward;
    DailyRewardState state = UNCLAIMED_UNAVAILABLE;
    bool showRewardName = true;
    engine::Ref<engine::ui::Text> textDay, textReward;
    engine::Ref<engine::ui::Image> imageRewardBackground, imageReward, imagebacktick, imageTick;
    glm::vec4 colorClaim{0.99f, 0.80f, 0.20f, 1.0f};
    glm::vec4 colorUnclaimed{0.25f, 0.30f, 0.52f, 1.0f};
    glm::vec4 colorClaimed{0.20f, 0.55f, 0.35f, 1.0f};

    // Builds a day card under parent at a place of the grid.
    static DailyRewardUI& Create(engine::GameObject& parent, int day, const Reward& gift, glm::vec2 position,
                                 glm::vec2 size);
    void Refresh();

    static void reflect(engine::Reflector<DailyRewardUI>& r);
};
