#include "engine/anim/animation.h"
#include "engine/anim/particle_system.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "engine/ui/button.h"
#include "game/content/level_layout.h"
#include "game/core/panel_names.h"
#include "game/core/time_manager.h"
#include "game/core/ui_manager.h"
#include "game/play/game_manager.h"
#include "game/play/level_builder.h"
#include "game/play/level_play_setup.h"
#include "game/scenes/persistent_ui.h"
#include "game/scenes/scene_builders.h"
#include "game/scenes/scene_objects.h"

namespace {

namespace layout = game::content::layout;
using glm::vec3;

vec3 toVec(layout::Point p) { return {p.x, p.y, p.z}; }

engine::TextureDesc noise(glm::vec4 a, glm::vec4 b, int repeat, std::uint32_t seed) {
    engine::TextureDesc t;
    t.kind = engine::TextureKind::Noise;
    t.primary = a;
    t.secondary = b;
    t.repeat = repeat;
    t.seed = seed;
    return t;
}

// The floor, the player's table in front of the camera and the board that shows the score.
struct Stage {
    engine::GameObject* groundCollider = nullptr;
    engine::GameObject* scoreBoard = nullptr;
};

Stage buildStage(engine::Engine& engine, const SceneSettings& settings) {
    engine::GameObject* root = engine.world().CreateObject("Stage");
    scene_objects::Shape(engine, "Floor", engine::MeshShape::Plane, {0.0f, layout::kFloorY, 4.0f}, {30.0f, 1.0f, 30.0f},
                         {1.0f, 1.0f, 1.0f, 1.0f}, noise({0.55f, 0.58f, 0.62f, 1.0f}, {0.42f, 0.45f, 0.50f, 1.0f}, 8, 3), root);
    // The balls ready to throw lie on this table, just below the picture's middle.
    const float tableTop = layout::kBallReadyPosition.y - layout::kBallRadius;
    scene_objects::Shape(engine, "PlayerTable", engine::MeshShape::Box, {0.0f, tableTop * 0.5f, 0.15f},
                         {2.2f, tableTop, 0.7f}, {1.0f, 1.0f, 1.0f, 1.0f},
                         noise({0.72f, 0.48f, 0.26f, 1.0f}, {0.55f, 0.34f, 0.17f, 1.0f}, 6, 7), root);
    Stage stage;
    stage.groundCollider = engine.world().CreateObject("GroundCollider", root);
    stage.groundCollider->transform().setPosition({0.0f, layout::kFloorY, 4.0f});

    engine::GameObject& board = scene_objects::Shape(engine, "ScoreBoard", engine::MeshShape::Box, {0.0f, 3.9f, 8.5f},
                                                     {3.2f, 0.7f, 0.1f}, {0.98f, 0.80f, 0.20f, 1.0f}, {}, root);
    board.AddComponent<engine::Animation>()->AddClip(settings.clip("ScoreBoard"));
    stage.scoreBoard = &board;
    return stage;
}

engine::GameObject& buildConfetti(engine::Engine& engine) {
    engine::GameObject* confetti = engine.world().CreateObject("Confettie");
    confetti->transform().setPosition(toVec(layout::kLevelOrigin) + vec3(0.0f, 2.5f, 0.0f));
    auto* burst = confetti->AddComponent<engine::ParticleSystem>();
    burst->playOnAwake = true;
    burst->duration = 2.0f;
    burst->burstCount = 160;
    burst->rateOverTime = 0.0f;
    burst->startLifetime = 2.5f;
    burst->startSpeed = 4.0f;
    burst->speedJitter = 0.5f;
    burst->startSize = 0.06f;
    burst->gravityModifier = 0.3f;
    burst->startColor = {1.0f, 0.85f, 0.2f, 1.0f};
    burst->endColor = {0.9f, 0.2f, 0.6f, 0.0f};
    burst->look = engine::ParticleSystem::Look::Square;
    // Shown only once the level is won.
    confetti->SetActive(false);
    return *confetti;
}

// The level-end buttons of the persistent screens call this scene's controller.
void wireLevelEndButtons(GameManager& gm) {
    const struct {
        const char* panel;
        const char* path;
        const char* method;
        const char* argument;
    } wiring[] = {
        {panels::kLevelFail, persistent_ui::kReviveButton, "WatchAdToGetBalls", "Revive"},
        {panels::kLevelCompleteDaily, persistent_ui::kDailyHomeButton, "HomeButtonPressedOnDailyLevel", nullptr},
        {panels::kLevelCompleteTutorial, persistent_ui::kTutorialOkButton, "TutorialOkButtonPressed", nullptr},
        {panels::kLevelCompleteTutorial, persistent_ui::kTutorialHomeButton, "HomeButtonPressedOnTutorialEnd", nullptr},
    };
    for (const auto& w : wiring) {
        engine::ui::Button* button = persistent_ui::ButtonIn(w.panel, w.path);
        if (!button) continue;
        button->onClick.ClearBindings();
        button->BindMethod(&gm, w.method, w.argument ? engine::Json(w.argument) : engine::Json());
    }
    // The tutorial's end screen is put away by its own buttons.
    for (const char* path : {persistent_ui::kTutorialOkButton, persistent_ui::kTutorialHomeButton}) {
        engine::ui::Button* button = persistent_ui::ButtonIn(panels::kLevelCompleteTutorial, path);
        if (button && UI_Manager::instance)
            button->BindMethod(UI_Manager::instance.get(), "HidePanel", engine::Json(panels::kLevelCompleteTutorial));
    }
}

}  // namespace

void BuildLevelScene(engine::Engine& engine, const SceneSettings& settings) {
    scene_objects::Camera(engine, toVec(layout::kCameraPosition), toVec(layout::kCameraLookAt),
                          layout::kCameraVerticalFovDegrees, {0.55f, 0.78f, 0.95f, 1.0f});
    scene_objects::Light(engine);
    const Stage stage = buildStage(engine, settings);
    engine::GameObject& confetti = buildConfetti(engine);

    // Where the level goes: the controller builds it 0.25 s after it starts.
    engine::GameObject* controller = engine.world().CreateObject("GameManager");
    controller->SetActive(false);
    auto* gm = controller->AddComponent<GameManager>();
    controller->AddComponent<LevelBuilder>();
    gm->ballsLeftText = persistent_ui::TextIn(panels::kHudBar, persistent_ui::kBallsLeftText);
    gm->targetLeftText = persistent_ui::TextIn(panels::kHudBar, persistent_ui::kTargetsLeftText);
    gm->levelNumberText = persistent_ui::TextIn(panels::kHudBar, persistent_ui::kLevelNumberText);
    gm->groundCollider = stage.groundCollider;
    gm->Confettie = &confetti;
    gm->hud3D = stage.scoreBoard;
    wireLevelEndButtons(*gm);
    // The slow-motion key is a developer's tool: switched on from the inspector or the driver.
    engine::GameObject* slowMotion = engine.world().CreateObject("TimeManager");
    auto* time = slowMotion->AddComponent<TimeManager>();
    time->slowdownFactor = settings.timeManager.slowdownFactor;
    time->slowdownLength = settings.timeManager.slowdownLength;
    slowMotion->SetActive(false);
    game::play::BuildLevelPlay(engine, *gm);
    controller->SetActive(true);
}
