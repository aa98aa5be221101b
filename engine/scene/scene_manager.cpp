/*
 * Maps build indices to scene builders and switches the active scene. Load requests only record an
 * index in pending_; EndOfFrame later performs the switch through Activate, so code running in the
 * frame keeps its scene until then. LoadSceneNow skips that wait. A newer request replaces the one
 * still pending, and a scene has to be registered before it can be requested.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/runtime/engine.h"

namespace engine {

void SceneManager::Register(int buildIndex, const std::string& name, Builder build) {
    // Registering an index again replaces its entry, so an index occurs at most once. The sort
    // decides what IndexOf returns when two entries share a name: with indices 1 and 3 it is 1.
    table_.erase(std::remove_if(table_.begin(), table_.end(), [&](const Entry& e) { return e.index == buildIndex; }),
                 table_.end());
    table_.push_back({buildIndex, name, std::move(build)});
    std::sort(table_.begin(), table_.end(), [](const Entry& a, const Entry& b) { return a.index < b.index; });
}

const SceneManager::Entry* SceneManager::entry(int index) const {
    for (const auto& e : table_)
        if (e.index == index) return &e;
    return nullptr;
}

int SceneManager::IndexOf(const std::string& name) const {
    for (const auto& e : table_)
        if (e.name == name) return e.index;
    return -1;
}

std::string SceneManager::NameOf(int buildIndex) const {
    const Entry* e = entry(buildIndex);
    return e ? e->name : std::string();
}

bool SceneManager::LoadScene(int buildIndex) {
    if (!entry(buildIndex)) {
        Log::error("no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    pending_ = buildIndex;
    pendingAsync_.reset();
    return true;
}

bool SceneManager::LoadScene(const std::string& name) {
    const int index = IndexOf(name);
    if (index < 0) {
        Log::error("no scene named '" + name + "'");
        return false;
    }
    return LoadScene(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (!entry(buildIndex)) {
        Log::error("no scene with build index " + std::to_string(buildIndex));
        return nullptr;
    }
    pending_ = buildIndex;
    pendingAsync_ = std::make_shared<AsyncOperation>();
    asyncElapsed_ = 0.0f;
    return pendingAsync_;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    const int index = IndexOf(name);
    if (index < 0) {
        Log::error("no scene named '" + name + "'");
        return nullptr;
    }
    return LoadSceneAsync(index);
}

bool SceneManager::LoadSceneNow(int buildIndex) {
    if (!entry(buildIndex)) {
        Log::error("no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    Activate(buildIndex);
    return true;
}

const std::string& SceneManager::activeSceneName() const { return engine_.world().activeScene().name; }
int SceneManager::activeSceneIndex() const { return engine_.world().activeScene().buildIndex; }

void SceneManager::EndOfFrame(float unscaledDelta) {
    if (pending_ < 0) return;
    if (pendingAsync_) {
        asyncElapsed_ += unscaledDelta;
        // With 0.25 seconds and frames of 0.1, ramp goes 0.4, 0.8, 1.2 and progress 0.36, 0.72,
        // 0.9. The switch comes in the third frame, or later while allowSceneActivation is false.
        // A duration of zero or less is due at once.
        const float ramp = asyncLoadSeconds > 0.0f ? asyncElapsed_ / asyncLoadSeconds : 1.0f;
        pendingAsync_->progress = std::min(0.9f, 0.9f * ramp);
        if (ramp < 1.0f || !pendingAsync_->allowSceneActivation) return;
    }
    const int index = pending_;
    auto op = pendingAsync_;
    // Cleared before Activate, so a load requested by the builder or by onSceneLoaded stays
    // pending for the next end of frame.
    pending_ = -1;
    pendingAsync_.reset();
    Activate(index);
    if (op) {
        op->progress = 1.0f;
        op->isDone = true;
    }
}

void SceneManager::Activate(int index) {
    const Entry* e = entry(index);
    Log::info("loading scene " + e->name);
    // The builder runs from a copy because it may call Register, which rearranges table_ and would
    // invalidate e.
    auto build = e->build;
    engine_.world().ResetActiveScene(e->name, e->index);
    if (build) build(engine_);
    if (onSceneLoaded) onSceneLoaded(index);
}

}  // namespace engine
