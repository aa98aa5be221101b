#pragma once
// A scene-local singleton base: the first component of T created becomes the instance; a
// later one stays alive but is not it. Instance finds one in the loaded scenes or makes one.
#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "game/core/run_state.h"

template <class T>
class DependencyInjection : public engine::Component {
public:
    static inline engine::Ref<T> instance;

    DependencyInjection() { listReset(); }

    static T* Instance() {
        listReset();
        if (!instance) instance = engine::Engine::get().world().template FindObjectOfType<T>();
        if (!instance) {
            engine::GameObject* holder = engine::Engine::get().world().CreateObject(T::kTypeName);
            instance = holder->AddComponent<T>();
        }
        return instance.get();
    }

    // A derived Awake must call this first.
    void Awake() override {
        if (!instance) instance = static_cast<T*>(this);
    }

private:
    // Listed with the run state when the first T is made or looked up, before it can be set.
    static void listReset() {
        [[maybe_unused]] static const bool listed = game::ListRunStateReset([] { instance.reset(); });
    }
};
