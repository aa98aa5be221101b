#include "engine/anim/animation.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/core/load_scene_manager.h"
#include "game/core/my_constants.h"
#include "game/economy/privacy_dialoge_manager.h"
#include "game/economy/store_setup.h"
#include "game/scenes/ad_object_builder.h"
#include "game/scenes/scene_builders.h"
#include "game/scenes/screens.h"
#include "game/ui_anim/ball_animation_loading.h"

namespace {

void buildLoadingScreen(engine::Engine& engine, const SceneSettings& settings) {
    engine::GameObject& root = scene_screens::BuildCanvas(engine, settings, scene_screens::kSplashCanvas);
    // The bar fills over exactly the time the splash waits: the privacy manager moves a player
    // who has answered on after its own delay (the timed loader below is switched off for it).
    if (engine::GameObject* fill = root.FindChild("LoadingBar/Fill"))
        if (auto* animation = fill->GetComponent<engine::Animation>())
            (*animation)["splashFill"].speed = 1.0f / PrivacyDialogeManager::kLaterRunDelay;
    auto* loader = root.GetComponent<LoadSceneManager>();
    loader->delay = settings.splash.loadDelay;
    loader->sceneName = settings.splash.nextScene;
    PrivacyDialogeManager::Attach(root);
    // The rolling ball loads the next scene too, but never over the privacy question: until it
    // is answered, the answer moves the game on.
    if (auto* ball = root.GetComponent<BallAnimationLoading>())
        ball->holdsLoad = [] { return engine::Engine::get().prefs().GetInt(PrivacyDialogeManager::kManagedKey) != 1; };
}

}  // namespace

void BuildSplashScene(engine::Engine& engine, const SceneSettings& settings) {
    engine.world().CreateObject("MyConstants")->AddComponent<MyConstants>();
    // Before the ad object, which otherwise makes a bare connectivity object of its own.
    engine::DontDestroyOnLoad(&scene_screens::BuildCanvas(engine, settings, scene_screens::kNoInternetCanvas));
    // Ads start once per run, from here, before anything can ask for one.
    BuildAdObject(engine);
    BuildStoreObjects(engine);
    engine::DontDestroyOnLoad(&scene_screens::BuildCanvas(engine, settings, scene_screens::kAdsCanvas));
    buildLoadingScreen(engine, settings);
    scene_screens::Finish(engine);
}
