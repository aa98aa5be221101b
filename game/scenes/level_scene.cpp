#include "engine/anim/animation.h"
#include "engine/anim/particle_system.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "game/content/level_layout.h"
#include "game/core/panel_names.h"
#include "game/core/time_manager.h"
#include "game/play/game_manager.h"
#include "game/play/level_builder.h"
#include "game/play/score_board_face.h"
#include "game/scenes/persistent_ui.h"
#include "game/scenes/scene_builders.h"
#include "game/scenes/level_play.h"
#include "game/scenes/scene_objects.h"
#include "game/scenes/screens.h"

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

engine::TextureDesc pattern(engine::TextureKind kind, glm::vec4 a, glm::vec4 b, int repeat) {
    engine::TextureDesc t = noise(a, b, repeat, 5);
    t.kind = kind;
    return t;
}

// Where the score board hangs: high over the back of the stand area, under the head-up bar and
// clear of the scenery's walls.
constexpr vec3 kBoardPosition{0.0f, 4.15f, 8.2f};
constexpr vec3 kBoardSize{3.0f, 0.72f, 0.12f};
// The chains run up behind the head-up bar's lower row, where its buttons hide their ends.
constexpr float kChainLength = 0.3f;

engine::GameObject& boardPart(engine::Engine& engine, const char* name, engine::MeshShape shape, vec3 at, vec3 size,
                              glm::vec4 colour, engine::TextureDesc texture, engine::GameObject& board) {
    engine::GameObject& part = scene_objects::Shape(engine, name, shape, vec3(0.0f), size, colour, texture, &board);
    part.transform().setLocalPosition(at);
    return part;
}

// A riveted frame on two chains with a dark face: "SCORE" and the targets down of the total.
// Its clip hauls the sign up out of sight on its chains and lets it down again; the parts carry
// the sizes, so nothing rescales them.
engine::GameObject& buildScoreBoard(engine::Engine& engine, const SceneSettings& settings, engine::GameObject* parent) {
    engine::GameObject* holder = engine.world().CreateObject("ScoreBoard", parent);
    holder->transform().setPosition(kBoardPosition);
    holder->AddComponent<engine::Animation>()->AddClip(settings.clip("ScoreBoard"));
    engine::GameObject* board = engine.world().CreateObject("Sign", holder);

    const glm::vec4 white{1.0f};
    boardPart(engine, "Frame", engine::MeshShape::Box, vec3(0.0f), kBoardSize, white,
              pattern(engine::TextureKind::Plate, {0.36f, 0.40f, 0.45f, 1.0f}, {0.26f, 0.29f, 0.33f, 1.0f}, 8), *board);
    const float front = -kBoardSize.z * 0.5f;
    boardPart(engine, "Face", engine::MeshShape::Box, {0.0f, 0.0f, front - 0.005f}, {2.76f, 0.54f, 0.01f},
              ScoreBoardFace::kFace, {}, *board);
    for (float x : {-1.2f, 1.2f}) {
        engine::GameObject& chain = boardPart(
            engine, "Chain", engine::MeshShape::Cylinder, {x, kBoardSize.y * 0.5f + kChainLength * 0.5f, 0.0f},
            {0.05f, kChainLength, 0.05f}, white,
            pattern(engine::TextureKind::Stripes, {0.72f, 0.74f, 0.78f, 1.0f}, {0.30f, 0.32f, 0.35f, 1.0f}, 4), *board);
        chain.GetComponent<engine::MeshRenderer>()->castShadows = false;
    }
    engine::TextureDesc title = ScoreBoardFace::GlyphTexture(' ');
    title.label = "SCORE";
    title.accent = {0.92f, 0.94f, 0.96f, 1.0f};
    title.repeat = 3;
    boardPart(engine, "Title", engine::MeshShape::Box, {-0.78f, 0.0f, front - 0.012f}, {0.96f, 0.32f, 0.01f}, white,
              title, *board);

    auto* face = holder->AddComponent<ScoreBoardFace>();
    face->centreX = 0.62f;
    face->cellPitch = 0.26f;
    for (int i = 0; i < ScoreBoardFace::kCells; ++i) {
        engine::GameObject& cell = boardPart(engine, "Digit", engine::MeshShape::Box, {0.0f, 0.0f, front - 0.012f},
                                             {0.26f, 0.42f, 0.01f}, white, ScoreBoardFace::GlyphTexture('0'), *board);
        face->cells.emplace_back(&cell);
    }
    face->show(ScoreBoardFace::TextFor(0, 0));

    engine::TextureDesc plusOne = ScoreBoardFace::GlyphTexture(' ');
    plusOne.label = "+1";
    plusOne.primary = {0.12f, 0.55f, 0.24f, 1.0f};
    plusOne.accent = {1.0f, 1.0f, 1.0f, 1.0f};
    plusOne.repeat = 2;
    engine::GameObject& pop = boardPart(engine, "CountPop", engine::MeshShape::Box,
                                        {face->centreX, -kBoardSize.y * 0.5f - 0.3f, front - 0.05f},
                                        {0.6f, 0.3f, 0.01f}, white, plusOne, *board);
    pop.GetComponent<engine::MeshRenderer>()->castShadows = false;
    pop.SetActive(false);
    face->countPop = &pop;
    return *holder;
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

    stage.scoreBoard = &buildScoreBoard(engine, settings, root);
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
    // The slow-motion key is a developer's tool: switched on from the inspector or the driver.
    engine::GameObject* slowMotion = engine.world().CreateObject("TimeManager");
    auto* time = slowMotion->AddComponent<TimeManager>();
    time->slowdownFactor = settings.timeManager.slowdownFactor;
    time->slowdownLength = settings.timeManager.slowdownLength;
    slowMotion->SetActive(false);
    game::play::BuildLevelPlay(engine, settings, *gm);
    controller->SetActive(true);
    // The persistent screens' level-end buttons now reach this scene's controller.
    scene_screens::Finish(engine);
}
