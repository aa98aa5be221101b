#pragma once
// Keeps the engine's cameras in the order they were made, answers Camera::main() and lets
// the automation driver report where objects are on the screen.
#include <vector>

#include "engine/runtime/engine_module.h"

namespace engine {

class Camera;
class Engine;

class CameraModule : public EngineModule {
public:
    explicit CameraModule(Engine& engine);
    ~CameraModule() override;
    const char* moduleName() const override { return "camera"; }

    static CameraModule* of(Engine& engine);

    Camera* main() const;
    const std::vector<Camera*>& cameras() const { return cameras_; }

    void add(Camera* camera);
    void remove(Camera* camera);

private:
    std::vector<Camera*> cameras_;
};

}  // namespace engine
