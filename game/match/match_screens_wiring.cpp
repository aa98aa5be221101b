/*
 * Gives the match result popup its screen component and widgets when it has none yet. The popup is
 * looked up in the panel registry, gets the stake and the opponents from the match content, and is
 * then filled with the texts and home button that a result needs. This must run before the match
 * world is built, since the pause buttons there are bound to this component.
 */
#include "game/match/match_screens_wiring.h"

#include <string>

#include "engine/object/game_object.h"
#include "engine/ui/ui_builder.h"
#include "game/core/panel_names.h"
#include "game/core/ui_manager.h"
#include "game/match/match_content.h"
#include "game/match/multiplayer_ui_manager.h"
#include "game/match/opponent_avatars.h"

namespace game::match {
namespace {

namespace ui = engine::ui;
using engine::GameObject;
using glm::vec2;
using ui::Placement;

// A child that already has this name is returned with its own look unchanged. It may carry no Text
// component, so the result can be null and callers must test it.
ui::Text* text(GameObject& parent, const std::string& name, const std::string& value, float size, vec2 at,
               glm::vec4 colour = ui::palette::kWhite) {
    if (GameObject* existing = parent.FindChild(name)) return existing->GetComponent<ui::Text>();
    ui::Text& t = ui::CreateText(parent, name, value, size, Placement::Centre(at, vec2(760.0f, 110.0f)), colour);
    t.bold = true;
    return &t;
}

void addResultWidgets(GameObject& card, MultiplayerUIManager& screens) {
    ui::Text* win = text(card, "PlayerCrown", "YOU WIN!", 96.0f, vec2(0.0f, 210.0f), ui::palette::kYellow);
    ui::Text* loss = text(card, "OpponentCrown", "YOU LOSE", 96.0f, vec2(0.0f, 210.0f), ui::palette::kRed);
    screens.playerCrown = win ? win->gameObject() : nullptr;
    screens.opponentCrown = loss ? loss->gameObject() : nullptr;
    // Both lines lie at the same spot and start hidden, so that only the one matching the result
    // needs to be shown.
    if (win) win->gameObject()->SetActive(false);
    if (loss) loss->gameObject()->SetActive(false);
    screens.betCoinsText = text(card, "Pot", "0", 80.0f, vec2(0.0f, 80.0f), ui::palette::kYellow);
    screens.opponentNameText = text(card, "OpponentName", "------", 56.0f, vec2(0.0f, -30.0f));
    screens.totalCoinsText = text(card, "Balance", "0", 52.0f, vec2(0.0f, -120.0f));
    if (!card.FindChild("HomeButton")) {
        ui::CreateButton(card, "HomeButton", "HOME", Placement::Centre(vec2(0.0f, -300.0f), vec2(520.0f, 150.0f)),
                         ui::palette::kOrange)
            .BindMethod(&screens, "QuitButtonPressed");
    }
}

}  // namespace

// Can be called again: a popup that already has the component gets it back untouched, and the
// content is not applied a second time.
MultiplayerUIManager* EnsureResultScreen(const MatchContent& content) {
    GameObject* panel = UI_Manager::Find(panels::kMultiplayerPopup);
    if (!panel) return nullptr;
    MultiplayerUIManager* screens = panel->GetComponent<MultiplayerUIManager>();
    if (screens) return screens;
    screens = panel->AddComponent<MultiplayerUIManager>();
    MultiplayerUIManager::instance = screens;
    screens->betAmount = content.betAmount;
    screens->totalBetAmount = content.totalBetAmount;
    screens->opponentNames = content.opponentNames;
    // One sprite for each name, in the same order, so that a single index picks a matching name
    // and avatar.
    for (std::size_t i = 0; i < content.opponentNames.size(); ++i)
        screens->opponentSprites.push_back(std::string(AvatarSprite(static_cast<int>(i)).name.view()));
    // Without a "Card" child no widgets are made, but the screen component is still returned.
    if (GameObject* card = panel->FindChild("Card")) addResultWidgets(*card, *screens);
    return screens;
}

}  // namespace game::match
