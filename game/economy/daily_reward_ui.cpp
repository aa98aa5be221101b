/*
 * Builds the card for one calendar day in code and styles it by claim state. Create makes the
 * images and labels, keeps references to the parts that change later and finishes with Refresh.
 * Refresh works only from the view's own fields, so after a change to state or showRewardName it
 * must be called again before the card follows.
 */
#include "game/economy/daily_reward_ui.h"

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/ui/ui_builder.h"
#include "game/ui_anim/coin_picture.h"
#include "game/economy/reward_balls.h"

namespace {

namespace ui = engine::ui;

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kInk{0.10f, 0.10f, 0.18f, 1.0f};

// Gives the card's labels one bold, outlined look and returns the label, so that Create can keep
// those Refresh will change.
ui::Text& rewardLabel(engine::GameObject& parent, const char* name, const std::string& text, float size, glm::vec2 at,
                glm::vec2 box) {
    ui::Text& t = ui::CreateText(parent, name, text, size, ui::Placement::Centre(at, box));
    t.bold = true;
    t.outlineColor = kInk;
    t.outlineWidth = 2.0f;
    return t;
}

}  // namespace

DailyRewardUI& DailyRewardUI::Create(engine::GameObject& parent, int day, const Reward& gift, glm::vec2 position,
                                     glm::vec2 size) {
    // Child positions are offsets from the card's centre. For a height of 200, the day text sits
    // at 100 - 36 = 64 and the amount at -64.
    engine::GameObject& card = ui::CreatePanel(parent, "Day" + std::to_string(day), ui::palette::kClear,
                                               ui::Placement::Centre(position, size));
    auto* view = card.AddComponent<DailyRewardUI>();
    view->day = day;
    view->reward = gift;
    ui::Image& back = ui::CreateImage(card, "Background", view->colorUnclaimed, ui::Placement::Fill(), 28.0f);
    // All images on the card give up pointer hits; otherwise they would catch presses meant for
    // something beneath them.
    back.raycastTarget = false;
    view->imageRewardBackground = &back;
    view->textDay = &rewardLabel(card, "DayText", "DAY " + std::to_string(day), 40.0f, {0, size.y * 0.5f - 36.0f}, {size.x, 60});
    ui::Image& picture = ui::CreateImage(card, "Gift", kWhite, ui::Placement::Centre({0, 6}, {96, 96}), 48.0f);
    // itemIndex counts only for a ball gift; a coin gift ignores it and takes the coin picture.
    picture.sprite = gift.isBall ? reward_balls::PictureOf(gift.itemIndex) : coin_picture::CoinSprite(96.0f);
    picture.raycastTarget = false;
    view->imageReward = &picture;
    const std::string amount = gift.isBall ? "BALL" : std::to_string(gift.reward);
    view->textReward = &rewardLabel(card, "Amount", amount, 40.0f, {0, -size.y * 0.5f + 36.0f}, {size.x, 56});
    ui::Image& tickBack = ui::CreateImage(card, "TickBack", {0.0f, 0.0f, 0.0f, 0.45f}, ui::Placement::Fill(), 28.0f);
    tickBack.raycastTarget = false;
    view->imagebacktick = &tickBack;
    ui::Image& tick = ui::CreateImage(card, "Tick", {0.35f, 0.95f, 0.45f, 1.0f}, ui::Placement::Centre({0, 6}, {70, 70}), 35.0f);
    tick.raycastTarget = false;
    view->imageTick = &tick;
    // The mark is a child of the tick, so switching the tick object on or off takes the mark with
    // it.
    rewardLabel(*tick.gameObject(), "Mark", "OK", 30.0f, {0, 0}, {70, 70});
    // Without this call a new card would show its shade and tick whatever its state.
    view->Refresh();
    return *view;
}

void DailyRewardUI::Refresh() {
    const bool claimed = state == CLAIMED;
    // Each part is tested, so Refresh also works on a view whose parts were not all set.
    if (imageRewardBackground)
        imageRewardBackground->color = state == UNCLAIMED_AVAILABLE ? colorClaim : claimed ? colorClaimed : colorUnclaimed;
    if (imagebacktick) imagebacktick->gameObject()->SetActive(claimed);
    if (imageTick) imageTick->gameObject()->SetActive(claimed);
    if (textReward) textReward->gameObject()->SetActive(showRewardName);
    // Text and outline change together: ink with a transparent outline on an available day, white
    // with an ink outline otherwise.
    if (textDay) textDay->color = state == UNCLAIMED_AVAILABLE ? kInk : kWhite;
    if (textDay) textDay->outlineColor = state == UNCLAIMED_AVAILABLE ? glm::vec4(0.0f) : kInk;
}

void DailyRewardUI::reflect(engine::Reflector<DailyRewardUI>& r) {
    // state has a getter but no setter here, so it is exposed as a number to read.
    r.field("day", &DailyRewardUI::day)
        .property<int>("state", [](const DailyRewardUI& d) { return static_cast<int>(d.state); })
        .field("showRewardName", &DailyRewardUI::showRewardName)
        .method("Refresh", &DailyRewardUI::Refresh);
}
