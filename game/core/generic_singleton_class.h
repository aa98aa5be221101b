#pragma once
// A persistent singleton base: the first component of T survives scene loads and stays the
// instance for the run; a later copy (its scene loaded again) destroys its own object.
#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "game/core/run_state.h"

template <class T>
class GenericSingletonClass : public engine::Component {
public:
    static inline engine::Ref<T> instance;

    GenericSingletonClass() { listReset(); }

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
        engine::DontDestroyOnLoad(gameObject());
        if (instance && instance.get() != this) {
            engine::Destroy(gameObject());
            return;
        }
        instance = static_cast<T*>(this);
    }

private:
    // Listed with the run state when the first T is made or looked up, before it can be set.
    static void listReset() {
        [[maybe_unused]] static const bool listed = game::ListRunStateReset([] { instance.reset(); });
    }
};
