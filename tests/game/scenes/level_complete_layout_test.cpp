// The level-complete card as the game builds it: each caption reads as part of what it names,
// with room between it and the widget above.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/rect.h"
#include "engine/ui/ui_module.h"
#include "tests/game/play/level_scene_fixture.h"

namespace {

class LevelCompleteLayoutTest : public LevelSceneFixture {
protected:
    // EXPECT_* rather than ASSERT_*, because gtest's fatal assertions can only be used in
    // functions that return void. A missing object therefore has to return early by hand, before
    // PlacementOf dereferences it.
    engine::Rect placed(const std::string& path) {
        const engine::GameObject* object = engine.world().FindByPath(path);
        EXPECT_NE(object, nullptr) << path;
        if (!object) return {};
        const engine::ui::ScreenPlacement at = engine.module<engine::ui::UiModule>()->PlacementOf(*object);
        EXPECT_TRUE(at.valid) << path;
        return at.rect;
    }
};

TEST_F(LevelCompleteLayoutTest, ACaptionSitsNearerWhatItNamesThanTheWidgetAbove) {
    loadLevel(MyConstants::kFactory, 0);
    UI_Manager::Show(panels::kLevelComplete);
    // Placements are read only after this second, since a card still scaling would give rects of a
    // passing size.
    engine.StepSeconds(1.0);  // the card has scaled in
    const std::string card = "PersistentUI/level_complete/Card/";
    const struct {
        const char* caption;
        const char* above;
        const char* named;
    } cases[] = {
        {"BallBar/Caption", "Reward/Coin", "BallBar/Track"},
    };
    for (const auto& c : cases) {
        const engine::Rect caption = placed(card + c.caption);
        const engine::Rect above = placed(card + c.above);
        const engine::Rect named = placed(card + c.named);
        // y grows upwards, so each gap is the upper widget's bottom edge less the lower one's top
        // edge. With the coin's bottom at 300, a caption from 240 to 280 and the track's top at
        // 230, the gaps are 20 and 10, which passes.
        const float roomAbove = above.yMin() - caption.yMax();
        const float roomBelow = caption.yMin() - named.yMax();
        EXPECT_GT(roomAbove, 0.0f) << c.caption << " touches " << c.above;
        EXPECT_GT(roomBelow, 0.0f) << c.caption << " touches " << c.named;
        EXPECT_GT(roomAbove, roomBelow) << c.caption << " reads as part of " << c.above;
    }
}

}  // namespace
