#pragma once
// The persistent, locked singleton of the app-open ads: found or created on first access under
// a lock, never re-created once an instance has been destroyed at quit.
#include <mutex>
#include <string>

#include "engine/log/log.h"
#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "game/core/run_state.h"

namespace TovelAdmobOpenAds {

template <class T>
class Singleton : public engine::Component {
public:
    static inline engine::Ref<T> _instance;
    static inline std::mutex _lock;
    static inline bool applicationIsQuitting = false;

    Singleton() { listReset(); }

    static T* Instance() {
        listReset();
        const std::string typeName = T::kTypeName;
        if (applicationIsQuitting) {
            engine::Log::warning("[Singleton] Instance '" + typeName +
                                 "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard<std::mutex> guard(_lock);
        if (!_instance) findOrCreate(typeName);
        return _instance.get();
    }

    void OnDestroy() override { applicationIsQuitting = true; }

private:
    // Listed with the run state on first use: a new run has not quit, whatever the last one did.
    static void listReset() {
        [[maybe_unused]] static const bool listed = game::ListRunStateReset([] {
            _instance.reset();
            applicationIsQuitting = false;
        });
    }

    static void findOrCreate(const std::string& typeName) {
        engine::World& world = engine::Engine::get().world();
        const auto found = world.template FindObjectsOfType<T>();
        if (!found.empty()) _instance = found.front();
        if (found.size() > 1) {
            engine::Log::error(
                "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopenning the "
                "scene might fix it.");
            return;
        }
        if (found.empty()) {
            engine::GameObject* holder = world.CreateObject("~" + typeName);
            _instance = holder->AddComponent<T>();
            engine::DontDestroyOnLoad(holder);
            engine::Log::info("[Singleton] An instance of " + typeName + " is needed in the scene, so '~" + typeName +
                              "' was created with DontDestroyOnLoad.");
            return;
        }
        engine::Log::info("[Singleton] Using instance already created: " + _instance->gameObject()->name());
    }
};

}  // namespace TovelAdmobOpenAds
