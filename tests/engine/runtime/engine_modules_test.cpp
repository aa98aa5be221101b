#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>

#include "engine/physics/physics_world.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/engine_module.h"

namespace {

class CountingModule : public engine::EngineModule {
public:
    const char* moduleName() const override { return "counting"; }
};

class LaterModule : public CountingModule {
public:
    const char* moduleName() const override { return "later"; }
};

TEST(EngineModulesTest, AModuleIsFoundInItsOwnEngineOnlyAndAfterEveryChange) {
    for (int round = 0; round < 3; ++round) {
        // Engines made one after another may share an address; none sees another's modules.
        std::optional<engine::Engine> engine;
        engine.emplace();
        engine::PhysicsWorld* physics = engine->module<engine::PhysicsWorld>();
        ASSERT_NE(physics, nullptr);
        EXPECT_EQ(engine->module<engine::PhysicsWorld>(), physics);
        EXPECT_EQ(engine->module<CountingModule>(), nullptr);

        // The first module of the type answers, including one added after a lookup missed.
        auto later = std::make_unique<LaterModule>();
        LaterModule* laterRaw = later.get();
        engine->addModule(std::move(later));
        EXPECT_EQ(engine->module<CountingModule>(), laterRaw);
        EXPECT_EQ(engine->module<LaterModule>(), laterRaw);
        engine->addModule(std::make_unique<CountingModule>());
        EXPECT_EQ(engine->module<CountingModule>(), laterRaw);

        // Another thread asks for itself.
        engine::PhysicsWorld* seen = nullptr;
        std::thread([&] { seen = engine->module<engine::PhysicsWorld>(); }).join();
        EXPECT_EQ(seen, physics);
        engine.reset();
    }
}

}  // namespace
