/*
 * Builds the wheel's picture once as a tree of UI objects: a face panel, ten wedges, a prize
 * holder for each wedge and a hub. Ensure walks the slots and asks FortuneWheelManager::SectorAt
 * what each one pays, so the amounts drawn come from that lookup and not from a second list here.
 * For three of the balls it also hands the manager references to the ball panel and the coin
 * panel.
 */
#include "game/economy/wheel_face.h"

#include <cmath>
#include <string>

#include <glm/vec4.hpp>

#include "engine/object/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "game/ui_anim/coin_picture.h"
#include "game/economy/fortune_wheel_manager.h"
#include "game/economy/reward_balls.h"

namespace wheel_face {
namespace {

namespace ui = engine::ui;

// Slice times slots has to stay 360, and the slice a whole number, since Ensure casts it to int
// for the sector lookup.
constexpr float kSlice = 36.0f;
constexpr int kSlots = 10;
constexpr float kDegrees = 3.14159265358979f / 180.0f;
// Five colours over ten slots: slots 0 and 5 match, but neighbours differ, even 9 and 0, which
// take colours 4 and 0.
constexpr glm::vec4 kSliceColours[] = {
    {0.95f, 0.33f, 0.30f, 1.0f}, {0.99f, 0.76f, 0.18f, 1.0f}, {0.22f, 0.62f, 0.95f, 1.0f},
    {0.36f, 0.80f, 0.40f, 1.0f}, {0.65f, 0.40f, 0.90f, 1.0f},
};
constexpr glm::vec4 kInk{0.12f, 0.10f, 0.18f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

ui::Image& slice(engine::GameObject& face, int slot, float diameter) {
    ui::Image& wedge = ui::CreateImage(face, "Slice" + std::to_string(slot),
                                       kSliceColours[slot % 5], ui::Placement::Centre({0, 0}, {diameter, diameter}), 0.0f);
    wedge.sprite.name = "wheel slice";
    wedge.sprite.texture.kind = engine::TextureKind::Disc;
    wedge.fillMethod = ui::FillMethod::Radial360;
    wedge.fillOrigin = ui::FillOrigin::Top;
    wedge.fillClockwise = false;
    // 36 / 360 fills a tenth of the disc. With the turn below, slot 0 covers -18 to 18 degrees and
    // slot 1 covers 18 to 54.
    wedge.setFillAmount(kSlice / 360.0f);
    wedge.raycastTarget = false;
    // The slice starts at its top edge and opens anticlockwise; turn it so it is centred.
    wedge.gameObject()->transform().setLocalEulerAngles({0.0f, 0.0f, static_cast<float>(slot) * kSlice - kSlice * 0.5f});
    return wedge;
}

// A holder at the slice's middle, turned so its top points outward.
engine::GameObject& prizeHolder(engine::GameObject& face, int slot, float radius) {
    // Angles run anticlockwise from the top, so the sine is negated: slot 1 with radius 330 lands
    // near x -194, y 267, up and left of the centre.
    const float a = static_cast<float>(slot) * kSlice;
    engine::GameObject& holder = ui::CreatePanel(
        face, "Prize" + std::to_string(slot), ui::palette::kClear,
        ui::Placement::Centre({-std::sin(a * kDegrees) * radius, std::cos(a * kDegrees) * radius}, {170, 230}));
    holder.transform().setLocalEulerAngles({0.0f, 0.0f, a});
    return holder;
}

ui::Text& amount(engine::GameObject& parent, int coins, float y) {
    ui::Text& t = ui::CreateText(parent, "Amount", std::to_string(coins), 64.0f, ui::Placement::Centre({0, y}, {170, 80}));
    t.bold = true;
    t.color = kWhite;
    t.outlineColor = kInk;
    t.outlineWidth = 3.0f;
    t.raycastTarget = false;
    return t;
}

void coinPrize(engine::GameObject& holder, int coins) {
    amount(holder, coins, 40.0f);
    ui::Image& coin = ui::CreateImage(holder, "Coin", kWhite, ui::Placement::Centre({0, -40}, {70, 70}));
    coin.sprite = coin_picture::CoinSprite(70.0f);
    coin.raycastTarget = false;
}

// The ball and, hidden until the ball is owned, the coins the sector pays instead.
void ballPrize(engine::GameObject& holder, int ball, int coins, engine::Ref<engine::GameObject>& ballImage,
               engine::Ref<engine::GameObject>& coinImage) {
    engine::GameObject& asBall = ui::CreatePanel(holder, "Ball" + std::to_string(ball), ui::palette::kClear,
                                                 ui::Placement::Fill());
    ui::Image& picture = ui::CreateImage(asBall, "Picture", kWhite, ui::Placement::Centre({0, 10}, {120, 120}), 60.0f);
    picture.sprite = reward_balls::PictureOf(ball);
    picture.raycastTarget = false;
    ui::Text& label = ui::CreateText(asBall, "Label", "BALL", 40.0f, ui::Placement::Centre({0, -80}, {170, 50}));
    label.bold = true;
    label.color = kWhite;
    label.outlineColor = kInk;
    label.outlineWidth = 2.0f;
    engine::GameObject& asCoins = ui::CreatePanel(holder, "Coins" + std::to_string(ball), ui::palette::kClear,
                                                  ui::Placement::Fill());
    coinPrize(asCoins, coins);
    // Only an empty reference is filled, so one that is already set keeps its object. Neither
    // panel is switched on or off here.
    if (!ballImage) ballImage = &asBall;
    if (!coinImage) coinImage = &asCoins;
}

}  // namespace

void Ensure(FortuneWheelManager& wheel, engine::GameObject& circle, float diameter) {
    // The child's name is the only sign of an earlier build; a second call changes nothing, even
    // with another diameter.
    if (circle.FindChild(kFaceName)) return;
    engine::GameObject& face = ui::CreatePanel(circle, kFaceName, ui::palette::kClear, ui::Placement::Fill());
    for (int slot = 0; slot < kSlots; ++slot) slice(face, slot, diameter);
    // The rim lies at 0.5 of the diameter, so 0.33 puts the prizes about two thirds of the way
    // out.
    const float radius = diameter * 0.33f;
    for (int slot = 0; slot < kSlots; ++slot) {
        engine::GameObject& holder = prizeHolder(face, slot, radius);
        // Slot 3 sits 108 degrees anticlockwise, so it asks for the sector at -108; a null answer
        // draws a star instead of a prize.
        const FortuneWheelManager::Sector* sector = FortuneWheelManager::SectorAt(-slot * static_cast<int>(kSlice));
        if (!sector) {
            ui::Text& star = ui::CreateText(holder, "Star", "*", 120.0f, ui::Placement::Centre({0, 0}, {170, 150}));
            star.bold = true;
            star.color = kWhite;
            star.outlineColor = kInk;
            star.outlineWidth = 3.0f;
            continue;
        }
        // Only balls 20, 19 and 18 get a ball panel and references on the manager; any other
        // sector is drawn as plain coins.
        switch (sector->ball) {
            case 20: ballPrize(holder, 20, sector->coins, wheel.ball20Image, wheel.coin20Image); break;
            case 19: ballPrize(holder, 19, sector->coins, wheel.ball19Image, wheel.coin19Image); break;
            case 18: ballPrize(holder, 18, sector->coins, wheel.ball18Image, wheel.coin18Image); break;
            default: coinPrize(holder, sector->coins); break;
        }
    }
    // The hub over the slices' meeting point.
    ui::Image& hub = ui::CreateImage(face, "Hub", {0.98f, 0.95f, 0.85f, 1.0f}, ui::Placement::Centre({0, 0}, {130, 130}), 65.0f);
    hub.raycastTarget = false;
}

}  // namespace wheel_face
