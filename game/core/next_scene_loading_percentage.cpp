/*
 * Enabling the component blanks the label and schedules wait, which refreshes the level list
 * before it starts the load coroutine. That coroutine polls the load once a frame and writes its
 * progress until the load is done.
 */
#include "game/core/next_scene_loading_percentage.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/object/reflector.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
#include "game/core/panel_names.h"
#include "game/core/reflected_call.h"
#include "game/core/ui_manager.h"

std::string NextSceneLoadingPercentage::PercentText(float progress) {
    // Progress is rescaled so that 0.9 reads as full: 0.225 / 0.9 gives 0.25, shown as "25%". The
    // clamp keeps a final 1.0, which would give about 111%, at "100%".
    const float share = std::clamp(progress / kProgressBeforeActivation, 0.0f, 1.0f);
    char text[32];
    std::snprintf(text, sizeof text, "%.7g%%", static_cast<double>(share * 100.0f));
    return text;
}

void NextSceneLoadingPercentage::OnEnable() {
    writeText(" ");
    Invoke("wait", kWaitBeforeLoading, [this] { wait(); });
}

void NextSceneLoadingPercentage::LevelSetter() {
    if (!UI_Manager::instance) return;
    // Without a UI manager or this panel the refresh is skipped, and wait still goes on to load
    // the scene.
    engine::GameObject* panel = UI_Manager::Find(panels::kLevelSelection);
    if (!panel) return;
    // The level list belongs to a folder above this one: reached by its reflected names.
    game::core::callOn(panel->GetComponentByTypeName("LevelManager"), "UnlockLevels");
}

void NextSceneLoadingPercentage::wait() {
    LevelSetter();
    StartCoroutine(loadNextScene());
}

engine::Coroutine NextSceneLoadingPercentage::loadNextScene() {
    std::shared_ptr<engine::AsyncOperation> load = engine().scenes().LoadSceneAsync(NextScene);
    // With no load operation the coroutine ends here and the label keeps its blank text.
    if (!load) co_return;
    while (!load->isDone) {
        writeText(PercentText(load->progress));
        // Hands control back until the next frame; without it the loop would hold the frame and
        // the load could not be seen to finish.
        co_await engine::WaitForFrame{};
    }
}

void NextSceneLoadingPercentage::writeText(const std::string& text) {
    if (LoadingText) LoadingText->text = text;
}

void NextSceneLoadingPercentage::reflect(engine::Reflector<NextSceneLoadingPercentage>& r) {
    r.field("NextScene", &NextSceneLoadingPercentage::NextScene)
        .field("LoadingText", &NextSceneLoadingPercentage::LoadingText)
        .method("LevelSetter", &NextSceneLoadingPercentage::LevelSetter)
        .method("wait", &NextSceneLoadingPercentage::wait);
}
