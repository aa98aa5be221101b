/*
 * Builds the match scene in code: light, two cameras, field, can sets, balls and head-up display.
 * Each part is written into the fields of one MultiplayerManager, called the referee here, so that
 * object has to exist before the sets, the thrower and the display are built. Can sets and the
 * thrown ball are made as inactive templates. Turn time, throw forces, skins and the number of
 * stages come from the match content, while sizes and positions are fixed here. The result screen
 * must already be on its popup, or the pause buttons are not wired to it.
 */
#include "game/match/match_world_builder.h"

#include <string>

#include "engine/anim/mesh_renderer.h"
#include "engine/camera/camera.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/cylinder_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui_builder.h"
#include "game/core/active_switch.h"
#include "game/core/panel_names.h"
#include "game/core/ui_manager.h"
#include "game/launcher/can_set_info.h"
#include "game/match/item_selection_multiplayer.h"
#include "game/match/match_content.h"
#include "game/match/multiplayer_ball.h"
#include "game/match/multiplayer_ball_physics.h"
#include "game/match/multiplayer_collider.h"
#include "game/match/multiplayer_manager.h"
#include "game/match/multiplayer_ui_manager.h"
#include "game/match/opponent_avatars.h"
#include "game/match/turn_timer_fill.h"

namespace game::match {
namespace {

namespace ui = engine::ui;
using engine::GameObject;
using glm::vec2;
using glm::vec3;
using glm::vec4;
using ui::Placement;

// The field, in metres. The aim plane (z 4.79) is the table's front edge; the aim height
// (-2.094) lies just above the table top, so a throw's drop carries it into the cans.
constexpr float kFloorTop = -4.0f;
// The table's box, the place where sets stand and the height of the cans all follow from this
// value.
constexpr float kTableTop = -2.95f;
// Halfway between top and floor: (-2.95 - 4.0) / 2 = -3.475. With the height of 1.05 below, the
// box runs from the floor at -4.0 up to -2.95.
constexpr vec3 kTableCentre{0.0f, (kTableTop + kFloorTop) / 2.0f, 5.2f};
constexpr vec3 kTableSize{3.2f, kTableTop - kFloorTop, 1.2f};
// The origin of a placed set lies on the table top, so can heights are measured from there.
constexpr vec3 kSetSpawn{0.0f, kTableTop, 5.2f};
constexpr vec3 kBallStart{0.0f, -1.4f, -1.0f};
constexpr float kBallDiameter = 0.35f;
constexpr float kCanDiameter = 0.3f;
constexpr float kCanHeight = 0.42f;
constexpr float kCanMass = 0.1f;
// The zone reaches from -4.0 to -3.5, which stays 0.55 below the table top, so cans that still
// stand do not touch it.
constexpr float kZoneHeight = 0.5f;
constexpr vec3 kFieldSize{24.0f, 0.5f, 30.0f};
constexpr vec4 kSky{0.45f, 0.62f, 0.85f, 1.0f};

// With a pattern the colour goes into the texture and the tint stays white; tinting as well would
// multiply the colour in twice. Without a pattern the tint alone carries the colour.
engine::SharedMaterial flat(const std::string& name, vec4 colour, engine::TextureKind kind = engine::TextureKind::None,
                            vec4 secondary = vec4(0.0f, 0.0f, 0.0f, 1.0f)) {
    engine::TextureDesc texture;
    texture.kind = kind;
    texture.primary = colour;
    texture.secondary = secondary;
    return engine::MakeMaterial(name, kind == engine::TextureKind::None ? colour : vec4(1.0f), texture);
}

// Size is the full extent in metres, since it scales a unit mesh. Colliders added to the result
// are given in unit sizes too, because the same scale applies to them.
GameObject& shape(engine::World& world, const std::string& name, engine::MeshShape mesh, vec3 at, vec3 size,
                  engine::SharedMaterial material, GameObject* parent = nullptr) {
    GameObject* object = world.CreateObject(name, parent);
    // With a parent the position is relative to it, otherwise it is a world position.
    if (parent) object->transform().setLocalPosition(at);
    else object->transform().setPosition(at);
    object->transform().setLocalScale(size);
    object->AddComponent<engine::MeshRenderer>(mesh, std::move(material));
    return *object;
}

GameObject& camera(engine::World& world, const std::string& name, vec3 eye, vec3 look, float fov) {
    GameObject* object = world.CreateObject(name);
    // Both match cameras carry the main-camera tag, so only one of them should be active at a
    // time; build() starts with the action camera off.
    object->setTag(engine::Camera::kMainCameraTag);
    object->transform().setPosition(eye);
    object->transform().LookAt(look);
    auto* lens = object->AddComponent<engine::Camera>();
    lens->fieldOfView = fov;
    lens->backgroundColor = kSky;
    return *object;
}

// Lives only for one build() call. It keeps references to the engine, the world and the content,
// so these have to outlive that call.
class WorldBuilder {
public:
    WorldBuilder(engine::Engine& engine, const MatchContent& content)
        : engine_(engine), world_(engine.world()), content_(content) {}

    void build() {
        GameObject* light = world_.CreateObject("Directional Light");
        light->transform().setEulerAngles({50.0f, -30.0f, 0.0f});
        GameObject& mainCamera = camera(world_, "Main Camera", {0.0f, -0.55f, -3.4f}, {0.0f, -2.5f, 5.2f}, 55.0f);
        GameObject& actionCamera = camera(world_, "Action Camera", {1.2f, -1.7f, 2.4f}, {0.0f, -2.8f, 5.4f}, 55.0f);
        actionCamera.SetActive(false);
        buildField();
        // Created before the can sets, the thrower and the display, which all write through
        // referee_.
        GameObject* managerObject = world_.CreateObject("MultiplayerManager");
        referee_ = managerObject->AddComponent<MultiplayerManager>();
        referee_->mainCamera = &mainCamera;
        referee_->actionCamera = &actionCamera;
        // The opponent's balls draw from the skin indexes listed in the match content.
        referee_->opponentBallTextures = content_.ballSkins;
        buildCanSets();
        buildThrower();
        buildHud();
    }

private:
    void buildField() {
        // Lowered by half the thickness: -4.0 - 0.25 = -4.25, which puts the upper face exactly at
        // kFloorTop.
        const vec3 fieldCentre{0.0f, kFloorTop - kFieldSize.y / 2.0f, 4.0f};
        GameObject& floor = shape(world_, "Floor", engine::MeshShape::Box, fieldCentre, kFieldSize,
                                  flat("Floor", {0.35f, 0.55f, 0.30f, 1.0f}, engine::TextureKind::Checker,
                                       {0.30f, 0.48f, 0.26f, 1.0f}));
        // A unit box, because the object's scale already stretches it to the size of the floor.
        // The table and the wall work the same way.
        floor.AddComponent<engine::BoxCollider>(vec3(1.0f));
        GameObject& table = shape(world_, "Table", engine::MeshShape::Box, kTableCentre, kTableSize,
                                  flat("Table", {0.62f, 0.42f, 0.25f, 1.0f}, engine::TextureKind::Noise,
                                       {0.50f, 0.32f, 0.18f, 1.0f}));
        table.AddComponent<engine::BoxCollider>(vec3(1.0f));
        GameObject& back = shape(world_, "BackWall", engine::MeshShape::Box, {0.0f, -1.5f, 11.0f}, {24.0f, 5.0f, 0.5f},
                                 flat("BackWall", {0.80f, 0.78f, 0.70f, 1.0f}, engine::TextureKind::Stripes,
                                      {0.72f, 0.70f, 0.62f, 1.0f}));
        back.AddComponent<engine::BoxCollider>(vec3(1.0f));
        // Whatever reaches the floor has fallen: the zone lies over all of it.
        GameObject* zone = world_.CreateObject("ScoringZone");
        // Its centre is at -3.75, so with a height of 0.5 the box rests on the floor's upper face.
        zone->transform().setPosition({0.0f, kFloorTop + kZoneHeight / 2.0f, 4.0f});
        // This object keeps a scale of 1, so here the collider is given in metres, unlike those of
        // the shapes. As a trigger it reports what enters without holding it up.
        zone->AddComponent<engine::BoxCollider>(vec3(kFieldSize.x, kZoneHeight, kFieldSize.z))->setIsTrigger(true);
        zone->AddComponent<MultiplayerCollider>();
    }

    // Builds one set as a parent with its cans as direct children. The autoplay's aim walks
    // exactly these children, so another level of nesting would hide the cans from it.
    GameObject* canSet(const CanSetLayout& layout, const engine::SharedMaterial& material, const std::string& side) {
        GameObject* set = world_.CreateObject("CanSet_" + side + "_" + layout.name);
        // Has to equal the number of cans made below, so it is taken from the same list.
        set->AddComponent<CanSetInfo>()->numberOfTargets = static_cast<int>(layout.cans.size());
        int n = 0;
        for (const CanPlace& can : layout.cans) {
            // The centre of the can, half a can above its level. Level 0 gives 0.42 * 0.5 = 0.21
            // and level 2 gives 0.42 * 2.5 = 1.05, so each can rests exactly on the one below it.
            const vec3 at{can.x, kCanHeight * (static_cast<float>(can.level) + 0.5f), 0.0f};
            GameObject& c = shape(world_, "Can" + std::to_string(n++), engine::MeshShape::Cylinder, at,
                                  {kCanDiameter, kCanHeight, kCanDiameter}, material, set);
            // The autoplay tells cans from other children by this tag.
            c.setTag(MultiplayerCollider::kCanTag);
            c.AddComponent<engine::Rigidbody>()->setMass(kCanMass);
            // Radius 0.5 and height 1 in the can's own scale come to a radius of 0.15 and a height
            // of 0.42 in the world.
            c.AddComponent<engine::CylinderCollider>(0.5f, 1.0f);
        }
        set->SetActive(false);  // a template; the referee places copies
        return set;
    }

    void buildCanSets() {
        GameObject* spawn = world_.CreateObject("CanSetSpawnPosition");
        spawn->transform().setPosition(kSetSpawn);
        referee_->canSetSpawnPosition = spawn;
        engine::TextureDesc label;
        label.kind = engine::TextureKind::Label;
        label.primary = {0.85f, 0.20f, 0.20f, 1.0f};
        label.secondary = {0.80f, 0.80f, 0.82f, 1.0f};
        label.accent = {1.0f, 1.0f, 1.0f, 1.0f};
        label.label = "TIN";
        auto playerCans = engine::MakeMaterial("PlayerCans", vec4(1.0f), label);
        // The opponent's label differs from the player's in its main colour only.
        label.primary = {0.20f, 0.40f, 0.85f, 1.0f};
        auto opponentCans = engine::MakeMaterial("OpponentCans", vec4(1.0f), label);
        // One template for each stage, even when a stage repeats a set, so the stage number is
        // also the index into the referee's list. The indexes were checked when the content was
        // loaded.
        for (int i : content_.playerCanSets)
            referee_->playerCanSets.emplace_back(canSet(content_.canSets[static_cast<std::size_t>(i)], playerCans, "Player"));
        for (int i : content_.opponentCanSets)
            referee_->opponentCanSets.emplace_back(
                canSet(content_.canSets[static_cast<std::size_t>(i)], opponentCans, "Opponent"));
    }

    // Makes two balls: the held one that the player slides and flicks, and an inactive one with
    // full physics that the controller gets as its prefab for throws. They share size and tag, so
    // they look and count the same.
    void buildThrower() {
        auto material = engine::MakeMaterial("MatchBall");
        material->glossiness = 0.55f;
        // The held ball, the thrown ball and the referee share this one material, so a skin put on
        // it shows on both balls.
        referee_->ballMat = material;
        GameObject* thrower = world_.CreateObject("Thrower");
        thrower->transform().setPosition({0.0f, kBallStart.y, kBallStart.z});
        // At local zero under the thrower, so the ball's world position is kBallStart.
        GameObject& ball = shape(world_, "Ball", engine::MeshShape::Sphere, vec3(0.0f), vec3(kBallDiameter), material, thrower);
        ball.setTag(MultiplayerBall::kBallTag);
        auto* hold = ball.AddComponent<engine::Rigidbody>();
        // Kinematic and free of gravity, so the held ball stays where it is put instead of falling
        // before the throw.
        hold->setIsKinematic(true);
        hold->setUseGravity(false);
        ball.AddComponent<engine::SphereCollider>(0.5f);
        // An empty object on the aim plane; the controller gets it as its target.
        GameObject* aim = world_.CreateObject("Target");
        aim->transform().setPosition({0.0f, MultiplayerBall::kAimHeight, MultiplayerBall::kAimDepth});

        GameObject& thrown = shape(world_, "ThrownBall", engine::MeshShape::Sphere, kBallStart, vec3(kBallDiameter), material);
        thrown.setTag(MultiplayerBall::kBallTag);
        // Ten times the mass of a can, so a hit knocks cans away rather than stopping the ball.
        thrown.AddComponent<engine::Rigidbody>()->setMass(1.0f);
        thrown.AddComponent<engine::SphereCollider>(0.5f);
        thrown.AddComponent<MultiplayerBallPhysics>()->forceOnCanon = content_.forceOnCanon;
        thrown.SetActive(false);

        auto* controller = ball.AddComponent<MultiplayerBall>();
        controller->ball = &ball;
        // Read from the placed object, after it was put under the thrower, so it is a world
        // position: (0, -1.4, -1).
        controller->ballStartPos = ball.transform().position();
        controller->shootBallPrefab = &thrown;
        controller->target = aim;
        controller->lowForce = content_.lowForce;
        controller->highForce = content_.highForce;
        // Starts at the weaker of the two throw strengths.
        controller->appliedForceOnBall = content_.lowForce;
        // Sideways limits in metres, well inside the table's half width of 1.6. The opponent's
        // ranges below are narrower still.
        controller->clampXMin = -1.2f;
        controller->clamXMax = 1.2f;
        controller->opponentMinTarget = -0.7f;
        controller->opponentMaxTarget = 0.7f;
        controller->opponentMinClamp = -0.6f;
        controller->opponentMaxClamp = 0.6f;
        referee_->playerBall = &ball;
    }

    // --- the head-up canvas ---------------------------------------------------------------

    ui::Text& label(GameObject& parent, const std::string& name, const std::string& text, float size, const Placement& at,
                    vec4 colour = ui::palette::kWhite) {
        ui::Text& t = ui::CreateText(parent, name, text, size, at, colour);
        t.bold = true;
        return t;
    }

    // An icon whose child `markerIndex` marks what is still to come.
    GameObject& icon(GameObject& parent, const std::string& name, const Placement& at, vec4 colour, int markerIndex) {
        // Half the width as corner radius makes the icon round.
        ui::Image& back = ui::CreateImage(parent, name, {0.1f, 0.1f, 0.15f, 0.7f}, at, at.size.x / 2.0f);
        // Adds clear "Frame" children until the marker is child number markerIndex. Ball icons
        // pass 0 and have the marker as their first child; stage icons pass 1 and have it second.
        // Code that switches a marker finds it by this position, so both have to change together.
        for (int i = 0; i <= markerIndex; ++i) {
            const bool marker = i == markerIndex;
            // Inset by 8 on each side with the radius cut by 8, so the inner disc stays round: a
            // 56 wide icon has a radius of 28, its marker a width of 40 and a radius of 20.
            ui::CreateImage(*back.gameObject(), marker ? "Left" : "Frame", marker ? colour : vec4(0.0f),
                            Placement::Fill(vec2(8.0f), vec2(8.0f)), at.size.x / 2.0f - 8.0f);
        }
        return *back.gameObject();
    }

    // Builds the card for either side with the same layout, then stores the widgets in that side's
    // fields of the referee. The player's card is centred at a quarter of the bar, the opponent's
    // at three quarters.
    void sidePanel(GameObject& bar, bool player) {
        const float side = player ? 0.25f : 0.75f;
        const vec4 colour = player ? vec4(0.30f, 0.70f, 1.0f, 1.0f) : vec4(1.0f, 0.45f, 0.35f, 1.0f);
        const std::string who = player ? "Player" : "Opponent";
        ui::Image& card = ui::CreateImage(bar, who + "Card", {0.08f, 0.10f, 0.22f, 0.85f},
                                          Placement::At(vec2(side, 0.5f), vec2(0.0f), vec2(500.0f, 330.0f)), 36.0f);
        GameObject& c = *card.gameObject();
        ui::Image& avatar = ui::CreateImage(c, "Avatar", vec4(1.0f), Placement::At(vec2(0.0f, 1.0f), vec2(80.0f, -80.0f), vec2(120.0f)));
        // The opponent shows a placeholder until one has been drawn.
        avatar.sprite = player ? AvatarSprite(1) : PlaceholderAvatar();
        ui::Text& name = label(c, "Name", player ? "YOU" : "------", 48.0f,
                               Placement::At(vec2(0.0f, 1.0f), vec2(290.0f, -60.0f), vec2(300.0f, 70.0f)));
        ui::Text& score = label(c, "Score", "00", 96.0f, Placement::At(vec2(0.0f, 1.0f), vec2(290.0f, -130.0f), vec2(300.0f, 100.0f)),
                                ui::palette::kYellow);
        ui::Image& timer = ui::CreateFillBar(c, "Timer", Placement::At(vec2(0.5f, 0.0f), vec2(0.0f, 110.0f), vec2(440.0f, 26.0f)),
                                             {0.1f, 0.1f, 0.2f, 0.8f}, colour);
        GameObject* fillObject = timer.gameObject()->FindChild("Fill");
        // If the bar has no "Fill" child, the bar itself takes that role, so the timer component
        // always has an image to sit on.
        ui::Image* fill = fillObject ? fillObject->GetComponent<ui::Image>() : &timer;
        // The turn length from the match content, the same for both sides.
        fill->gameObject()->AddComponent<TurnTimerFill>()->seconds = content_.turnSeconds;
        GameObject& indicator = *ui::CreateImage(c, "Indicator", colour,
                                                 Placement::At(vec2(1.0f), vec2(-36.0f, -36.0f), vec2(40.0f)), 20.0f)
                                     .gameObject();
        GameObject& disabled = ui::CreatePanel(c, "Disabled", {0.0f, 0.0f, 0.0f, 0.45f});
        std::vector<engine::Ref<GameObject>> balls, stages;
        for (int i = 0; i < 2; ++i)
            balls.emplace_back(&icon(c, "BallIcon" + std::to_string(i),
                                     Placement::At(vec2(0.0f), vec2(60.0f + 70.0f * static_cast<float>(i), 50.0f), vec2(56.0f)),
                                     ui::palette::kWhite, 0));
        // Both cards get as many icons as the player has stages, even if the opponent's list is
        // longer. They run from the right edge inwards at -60, -124, -188, so stage 0 is the
        // rightmost.
        for (std::size_t i = 0; i < content_.playerCanSets.size(); ++i)
            stages.emplace_back(&icon(c, "StageIcon" + std::to_string(i),
                                      Placement::At(vec2(1.0f, 0.0f), vec2(-60.0f - 64.0f * static_cast<float>(i), 50.0f), vec2(50.0f)),
                                      ui::palette::kYellow, 1));
        if (player) {
            referee_->playerAvatar = &avatar;
            referee_->playerScoreText = &score;
            referee_->playerTimer = fill;
            referee_->playerIndicator = &indicator;
            referee_->playerDisableImage = &disabled;
            referee_->playerBallIcon = balls;
            referee_->playerTurnImages = stages;
            // The player's side starts live, with its timer on and no shade over it, in line with
            // the player having the first turn.
            fill->gameObject()->SetActive(true);
            disabled.SetActive(false);
        } else {
            referee_->opponentAvatar = &avatar;
            referee_->opponentNameText = &name;
            referee_->opponentScoreText = &score;
            referee_->opponentTimer = fill;
            referee_->opponentIndicator = &indicator;
            referee_->opponentDisableImage = &disabled;
            referee_->opponentBallIcon = balls;
            referee_->opponentTurnImages = stages;
            // The opponent's side starts waiting: timer and indicator are off and the "Disabled"
            // shade is left on.
            fill->gameObject()->SetActive(false);
            indicator.SetActive(false);
            // Child 0 is the marker here because ball icons are made with markerIndex 0; this
            // shows the opponent with no balls to throw.
            for (auto& b : balls) b->child(0)->SetActive(false);
        }
    }

    // Returned hidden; the referee holds it and can switch it on when a turn changes.
    GameObject& banner(GameObject& root, const std::string& name, const std::string& text, vec4 colour) {
        ui::Image& strip = ui::CreateImage(root, name, {0.0f, 0.0f, 0.0f, 0.55f},
                                           Placement::Centre(vec2(0.0f, 250.0f), vec2(1080.0f, 220.0f)));
        label(*strip.gameObject(), "Text", text, 110.0f, Placement::Fill(), colour);
        strip.gameObject()->SetActive(false);
        return *strip.gameObject();
    }

    // Returns the inner "Card", not the dimmed panel around it. Callers put their content on the
    // returned object and must use its parent() to show or hide the whole panel; switching the
    // card alone would leave the dimming as it was.
    GameObject& card(GameObject& root, const std::string& name, const std::string& title, vec2 size) {
        GameObject& panel = ui::CreatePanel(root, name, ui::palette::kDim);
        ui::Image& face = ui::CreateImage(panel, "Card", ui::palette::kPanel, Placement::Centre(vec2(0.0f), size), 48.0f);
        label(*face.gameObject(), "Title", title, 84.0f, Placement::Top(170.0f, 30.0f), ui::palette::kYellow);
        // Hidden already here, so content that callers add afterwards stays unseen until the panel
        // is shown.
        panel.SetActive(false);
        return *face.gameObject();
    }

    void buildHud() {
        ui::Canvas& canvas = ui::CreateCanvas(world_, "MatchCanvas", 2);
        GameObject& root = *canvas.gameObject();
        GameObject& hud = ui::CreatePanel(root, "Hud");
        referee_->hud = &hud;
        GameObject& bar = ui::CreatePanel(hud, "TopBar", ui::palette::kClear, Placement::Top(360.0f, 20.0f));
        // Both cards have to go into the same bar, as their anchors are fractions of its width.
        sidePanel(bar, true);
        sidePanel(bar, false);
        label(bar, "Versus", "VS", 72.0f, Placement::Centre(vec2(0.0f), vec2(120.0f, 100.0f)), ui::palette::kYellow);
        referee_->playerTurn = &banner(hud, "PlayerTurn", "YOUR TURN", ui::palette::kYellow);
        referee_->opponentTurn = &banner(hud, "OpponentTurn", "OPPONENT'S TURN", {1.0f, 0.55f, 0.45f, 1.0f});

        GameObject& tutorial = ui::CreatePanel(hud, "Tutorial", ui::palette::kClear, Placement::Bottom(360.0f, 420.0f));
        label(tutorial, "Text", "SLIDE THE BALL, THEN FLICK IT UP AT THE CANS", 56.0f, Placement::Fill(vec2(60.0f), vec2(60.0f)));
        tutorial.SetActive(false);
        referee_->tutorialPanel = &tutorial;

        // The popup belongs to the panel registry, not to this world. It can be missing, as in a
        // bare test scene, or have no screen component yet, so screens may be null.
        GameObject* popup = UI_Manager::Find(panels::kMultiplayerPopup);
        MultiplayerUIManager* screens = popup ? popup->GetComponent<MultiplayerUIManager>() : nullptr;
        buildPause(root, hud, screens);
        buildBallSelection(root, hud);
        GameObject& arcade = card(root, "ArcadeMode", "ARCADE MODE", vec2(860.0f, 700.0f));
        label(arcade, "Text", "TEN MATCHES PLAYED! TRY THE ARCADE LEVELS FROM THE MENU.", 52.0f,
              Placement::Centre(vec2(0.0f, 20.0f), vec2(740.0f, 300.0f)));
        auto* closeArcade = arcade.AddComponent<ActiveSwitch>();
        // The switch sits on the card but acts on the parent, so OK closes the dimming as well.
        closeArcade->target = arcade.parent();
        ui::CreateButton(arcade, "OkButton", "OK", Placement::Centre(vec2(0.0f, -230.0f), vec2(420.0f, 140.0f)))
            .BindMethod(closeArcade, "Hide");
        referee_->arcadeModePanel = arcade.parent();
    }

    // The button that opens the panel sits on the display, not in the panel, so it can be pressed
    // while the panel is hidden.
    void buildPause(GameObject& root, GameObject& hud, MultiplayerUIManager* screens) {
        GameObject& pause = card(root, "PausePanel", "PAUSED", vec2(800.0f, 700.0f));
        auto* switcher = pause.AddComponent<ActiveSwitch>();
        switcher->target = pause.parent();
        ui::Button& pauseButton = ui::CreateButton(hud, "PauseButton", "II",
                                                   Placement::At(vec2(0.5f, 1.0f), vec2(0.0f, -330.0f), vec2(130.0f, 130.0f)),
                                                   ui::palette::kOrange, 60.0f);
        // Methods are bound by name as text, so renaming one also means changing the string here;
        // the compiler does not notice a mismatch.
        pauseButton.BindMethod(switcher, "Show");
        ui::Button& resume = ui::CreateButton(pause, "ResumeButton", "RESUME", Placement::Centre(vec2(0.0f, 40.0f), vec2(520.0f, 150.0f)));
        resume.BindMethod(switcher, "Hide");
        ui::Button& quit = ui::CreateButton(pause, "QuitButton", "QUIT", Placement::Centre(vec2(0.0f, -170.0f), vec2(520.0f, 150.0f)),
                                            ui::palette::kRed);
        // Pause and resume then carry two bindings each: one switches the panel, the other changes
        // the time scale. Without a result screen the panel still opens and closes, but time runs
        // on and quit has nothing bound.
        if (screens) {
            pauseButton.BindMethod(screens, "TimeScaleDecrease");
            resume.BindMethod(screens, "TimeScaleIncrease");
            quit.BindMethod(screens, "QuitButtonPressed");
        }
    }

    // Lays out three skins in a row, with a buy button under the second and third, and connects
    // them to the shop component on the same card.
    void buildBallSelection(GameObject& root, GameObject& hud) {
        GameObject& balls = card(root, "BallSelection", "MATCH BALLS", vec2(860.0f, 900.0f));
        auto* shop = balls.AddComponent<ItemSelectionMultiplayer>();
        auto* switcher = balls.AddComponent<ActiveSwitch>();
        switcher->target = balls.parent();
        // Sized up front so that slots can be filled by skin number; slot 0 stays null and has to
        // be tested before use.
        shop->buyButton.resize(3);
        for (int i = 0; i < 3; ++i) {
            // Gives x at -260, 0 and 260, a row centred on the card.
            const float x = -260.0f + 260.0f * static_cast<float>(i);
            ui::Button& pick = ui::CreateButton(balls, "Skin" + std::to_string(i), std::to_string(i + 1),
                                                Placement::Centre(vec2(x, 120.0f), vec2(200.0f, 200.0f)), ui::palette::kBlue, 80.0f);
            // The button's caption is i + 1, but the value passed is the skin number itself: the
            // button marked 2 selects skin 1.
            pick.BindMethod(shop, "SelectMaterial", i);
            if (i == 0) continue;
            // The price shown is plain text, separate from ItemSelectionMultiplayer::kPrice, so a
            // new price has to be entered in both places.
            ui::Button& buy = ui::CreateButton(balls, "Buy" + std::to_string(i), i == 1 ? "200" : "VIDEO",
                                               Placement::Centre(vec2(x, -60.0f), vec2(200.0f, 100.0f)), ui::palette::kOrange, 44.0f);
            // Buy takes no argument, as only one skin is sold for coins; WatchAd is told which
            // reward the video is for.
            if (i == 1) buy.BindMethod(shop, "Buy");
            else buy.BindMethod(shop, "WatchAd", ItemSelectionMultiplayer::kVideoReward);
            shop->buyButton[static_cast<std::size_t>(i)] = buy.gameObject();
        }
        shop->notEnoughCoins = label(balls, "NotEnoughCoins", "NOT ENOUGH COINS", 52.0f,
                                     Placement::Centre(vec2(0.0f, -220.0f), vec2(700.0f, 80.0f)), ui::palette::kRed)
                                   .gameObject();
        shop->notEnoughCoins->SetActive(false);
        ui::CreateButton(balls, "CloseButton", "CLOSE", Placement::Centre(vec2(0.0f, -350.0f), vec2(420.0f, 130.0f)),
                         ui::palette::kGrey)
            .BindMethod(switcher, "Hide");
        ui::Button& open = ui::CreateButton(hud, "BuyBallButton", "BALLS",
                                            Placement::At(vec2(1.0f, 0.0f), vec2(-130.0f, 330.0f), vec2(200.0f, 120.0f)),
                                            {0.55f, 0.35f, 0.85f, 1.0f}, 44.0f);
        open.BindMethod(switcher, "Show");
        // The referee gets both the opening button and the whole panel, so it can switch either of
        // them during the match.
        referee_->buyBallButton = open.gameObject();
        referee_->ballSelectionPanel = balls.parent();
    }

    engine::Engine& engine_;
    engine::World& world_;
    const MatchContent& content_;
    // Null until build() creates the manager; the build steps after that use it without a test.
    MultiplayerManager* referee_ = nullptr;
};

}  // namespace

// The builder is a temporary; what it made belongs to the engine's world and stays after it is
// gone.
void BuildMatchWorld(engine::Engine& engine, const MatchContent& content) { WorldBuilder(engine, content).build(); }

}  // namespace game::match
