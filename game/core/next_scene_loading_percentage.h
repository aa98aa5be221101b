#pragma once
// A loading screen with a percentage: 9 s after it is shown it refreshes the level list and
// loads the next scene, writing the load's progress as a percentage each frame.
#include <string>

#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/time/coroutine.h"
#include "engine/ui/text.h"

class NextSceneLoadingPercentage : public engine::Component {
    TT_COMPONENT(NextSceneLoadingPercentage)
public:
    static constexpr float kWaitBeforeLoading = 9.0f;
    // The engine reports at most this much progress before it activates the scene.
    static constexpr float kProgressBeforeActivation = 0.9f;

    std::string NextScene;
    engine::Ref<engine::ui::Text> LoadingText;

    // Load progress 0.45 -> "50%", 0.9 and above -> "100%".
    static std::string PercentText(float progress);

    void LevelSetter();
    void wait();

    void OnEnable() override;
    static void reflect(engine::Reflector<NextSceneLoadingPercentage>& r);

private:
    engine::Coroutine loadNextScene();
    void writeText(const std::string& text);
};
