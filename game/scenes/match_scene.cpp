#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui_builder.h"
#include "game/core/button_sound.h"
#include "game/core/exit_button_events.h"
#include "game/core/panel_names.h"
#include "game/core/ui_manager.h"
#include "game/scenes/scene_builders.h"

void BuildMatchScene(engine::Engine& engine, const SceneSettings&) {
    namespace ui = engine::ui;
    using glm::vec2;
    using ui::Placement;
    ui::Canvas& canvas = ui::CreateCanvas(engine.world(), "MatchCanvas");
    engine::GameObject& root = *canvas.gameObject();
    ui::Image& back = ui::CreateImage(root, "Background", ui::palette::kWhite, Placement::Fill());
    back.sprite.name = "match";
    back.sprite.texture.kind = engine::TextureKind::Gradient;
    back.sprite.texture.primary = {0.35f, 0.10f, 0.45f, 1.0f};
    back.sprite.texture.secondary = {0.85f, 0.30f, 0.55f, 1.0f};
    ui::Text& title = ui::CreateText(root, "Title", "MATCH", 180.0f, Placement::Centre(vec2(0.0f, 400.0f), vec2(1000.0f, 240.0f)),
                                     ui::palette::kYellow);
    title.bold = true;
    ui::CreateText(root, "Subtitle", "BEAT THE COMPUTER - COMING SOON", 56.0f,
                   Placement::Centre(vec2(0.0f, 220.0f), vec2(1000.0f, 100.0f)))
        .bold = true;

    ui::Button& home = ui::CreateButton(root, "HomeButton", "HOME", Placement::Centre(vec2(0.0f, -300.0f), vec2(560.0f, 170.0f)),
                                        ui::palette::kOrange, 72.0f);
    home.gameObject()->AddComponent<ButtonSound>();
    auto* exit = home.gameObject()->AddComponent<ExitButtonEvents>();
    if (UI_Manager* registry = UI_Manager::instance.get()) home.BindMethod(registry, "ShowPanel", panels::kMainMenu);
    home.BindMethod(exit, "ExitBut");
}
