#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;

// Progress of an asynchronous load: at most 0.9 until the scene is activated, then 1.
struct AsyncOperation {
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
};

class SceneManager {
public:
    using Builder = std::function<void(Engine&)>;
    explicit SceneManager(Engine& engine) : engine_(engine) {}

    void Register(int buildIndex, const std::string& name, Builder build);
    int sceneCountInBuildSettings() const { return static_cast<int>(table_.size()); }
    int IndexOf(const std::string& name) const;
    std::string NameOf(int buildIndex) const;

    // Replaces the current scene at the end of this frame. Unknown scenes are refused with a log line.
    bool LoadScene(int buildIndex);
    bool LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Builds a scene at once; for start-up and tests.
    bool LoadSceneNow(int buildIndex);

    const std::string& activeSceneName() const;
    int activeSceneIndex() const;
    bool loading() const { return pending_ >= 0; }

    // Seconds of unscaled time an asynchronous load takes to reach 0.9.
    float asyncLoadSeconds = 0.25f;

    // End of frame: advances asynchronous loads and performs a due switch.
    void EndOfFrame(float unscaledDelta);

    std::function<void(int buildIndex)> onSceneLoaded;

private:
    struct Entry {
        int index;
        std::string name;
        Builder build;
    };
    const Entry* entry(int index) const;
    void Activate(int index);

    Engine& engine_;
    std::vector<Entry> table_;
    int pending_ = -1;
    std::shared_ptr<AsyncOperation> pendingAsync_;
    float asyncElapsed_ = 0.0f;
};

}  // namespace engine
