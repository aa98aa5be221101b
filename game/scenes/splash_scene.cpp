#include "engine/anim/animation.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui_builder.h"
#include "game/core/load_scene_manager.h"
#include "game/core/loading_handler.h"
#include "game/core/my_constants.h"
#include "game/economy/privacy_dialoge_manager.h"
#include "game/economy/store_setup.h"
#include "game/scenes/ad_object_builder.h"
#include "game/scenes/scene_builders.h"

namespace {

namespace ui = engine::ui;
using glm::vec2;
using ui::Placement;

constexpr glm::vec4 kSplashTop{1.0f, 0.62f, 0.20f, 1.0f};
constexpr glm::vec4 kSplashBottom{0.90f, 0.25f, 0.30f, 1.0f};
constexpr glm::vec4 kOutline{0.25f, 0.05f, 0.05f, 0.8f};

void buildLoadingScreen(engine::Engine& engine, const SceneSettings& settings) {
    ui::Canvas& canvas = ui::CreateCanvas(engine.world(), "SplashCanvas");
    engine::GameObject& root = *canvas.gameObject();
    ui::Image& back = ui::CreateImage(root, "Background", ui::palette::kWhite, Placement::Fill());
    back.sprite.name = "splash";
    back.sprite.texture.kind = engine::TextureKind::Gradient;
    back.sprite.texture.primary = kSplashBottom;
    back.sprite.texture.secondary = kSplashTop;

    ui::Text& title = ui::CreateText(root, "Title", "TIN TOSS", 200.0f,
                                     Placement::Centre(vec2(0.0f, 260.0f), vec2(1000.0f, 260.0f)), {1.0f, 0.95f, 0.5f, 1.0f});
    title.bold = true;
    title.outlineColor = kOutline;
    ui::Text& tagline = ui::CreateText(root, "Tagline", "THROW. KNOCK. WIN.", 60.0f,
                                       Placement::Centre(vec2(0.0f, 90.0f), vec2(1000.0f, 90.0f)));
    tagline.bold = true;

    ui::Image& fill = ui::CreateFillBar(root, "LoadingBar", Placement::Centre(vec2(0.0f, -420.0f), vec2(760.0f, 64.0f)),
                                        {0.3f, 0.1f, 0.1f, 0.6f}, ui::palette::kYellow);
    auto* animation = fill.gameObject()->AddComponent<engine::Animation>();
    animation->AddClip(settings.clip("splashFill"));
    // The bar fills over exactly the time the splash waits.
    (*animation)["splashFill"].speed = 1.0f / settings.splash.loadDelay;
    animation->Play("splashFill");
    ui::Text& percent = ui::CreateText(root, "Percent", "0 %", 60.0f,
                                       Placement::Centre(vec2(0.0f, -520.0f), vec2(400.0f, 90.0f)));
    percent.bold = true;
    auto* handler = root.AddComponent<LoadingHandler>();
    handler->filledImage = &fill;
    handler->percentageText = &percent;

    auto* loader = root.AddComponent<LoadSceneManager>();
    loader->delay = settings.splash.loadDelay;
    loader->sceneName = settings.splash.nextScene;
    PrivacyDialogeManager::Attach(root);
}

}  // namespace

void BuildSplashScene(engine::Engine& engine, const SceneSettings& settings) {
    engine.world().CreateObject("MyConstants")->AddComponent<MyConstants>();
    // Ads start once per run, from here, before anything can ask for one.
    BuildAdObject(engine);
    BuildStoreObjects(engine);
    buildLoadingScreen(engine, settings);
}
