/*
 * Opens, closes and finds panels by name through one shared lookup, entry. Awake publishes the
 * registry in a static reference, which the static calls fetch anew on each use, so they follow a
 * replaced registry and fall back to nothing, null or false without one. Scene changes bypass the
 * registry and go straight to the engine.
 */
#include "game/core/ui_manager.h"

#include "engine/log/log.h"
#include "engine/object/reflector.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
#include "game/core/run_state.h"

engine::Ref<UI_Manager> UI_Manager::instance;

namespace {
// The initialiser is run for its side effect, and the bool itself is never read. It lists a
// callback that empties the static reference, which would otherwise carry over when the run state
// is reset.
[[maybe_unused]] const bool kUiManagerRunStateListed = game::ListRunStateReset([] { UI_Manager::instance.reset(); });
}  // namespace

void UI_Manager::Awake() { instance = this; }

const PopupInfo* UI_Manager::entry(const std::string& id) const {
    // The returned pointer points into popupInfos, so it must not be kept across a change to that
    // vector.
    for (const PopupInfo& info : popupInfos)
        if (info.popupId == id) return &info;
    return nullptr;
}

void UI_Manager::ShowPanel(const std::string& id) {
    const PopupInfo* info = entry(id);
    if (!info) return;
    // An unknown name has already returned silently; an entry without an object is reported, since
    // the name was registered but has nothing to show.
    if (info->popupGameObject) {
        info->popupGameObject->SetActive(true);
    } else {
        engine::Log::error("panel '" + id + "' is registered without a panel object");
    }
}

void UI_Manager::HidePanel(const std::string& id) {
    const PopupInfo* info = entry(id);
    if (!info) return;
    if (info->popupGameObject) {
        info->popupGameObject->SetActive(false);
    } else {
        engine::Log::error("panel '" + id + "' is registered without a panel object");
    }
}

engine::GameObject* UI_Manager::GetPopupStatus(const std::string& id) const {
    const PopupInfo* info = entry(id);
    // Null can mean an unknown name or an entry without an object; a caller cannot tell the two
    // apart.
    return info ? info->popupGameObject.get() : nullptr;
}

engine::Ref<engine::GameObject> UI_Manager::popupStatusRef(const std::string& id) const { return GetPopupStatus(id); }

void UI_Manager::ShowPanelOnButtonClick(const std::string& id) { ShowPanel(id); }

void UI_Manager::SceneSwitch(int index) { SwitchScene(index); }

void UI_Manager::Show(const std::string& id) {
    if (UI_Manager* registry = instance.get()) registry->ShowPanel(id);
}

void UI_Manager::Hide(const std::string& id) {
    if (UI_Manager* registry = instance.get()) registry->HidePanel(id);
}

engine::GameObject* UI_Manager::Find(const std::string& id) {
    UI_Manager* registry = instance.get();
    return registry ? registry->GetPopupStatus(id) : nullptr;
}

bool UI_Manager::IsOpen(const std::string& id) {
    engine::GameObject* panel = Find(id);
    // Asks for the state within the hierarchy, not just the flag that ShowPanel and HidePanel set
    // on the panel itself.
    return panel && panel->activeInHierarchy();
}

// Being static, this has no component to take the engine from and uses the global one.
void UI_Manager::SwitchScene(int index) { engine::Engine::get().scenes().LoadSceneAsync(index); }

void UI_Manager::RegisterStatics() {
    engine::StaticRegistry::instance().add("UI_Manager", [](engine::StaticReflector& r) {
        r.field("instance", &UI_Manager::instance).method("SceneSwitch", &UI_Manager::SwitchScene);
    });
}

void UI_Manager::reflect(engine::Reflector<UI_Manager>& r) {
    r.field("popupInfos", &UI_Manager::popupInfos)
        .method("ShowPanel", &UI_Manager::ShowPanel)
        .method("HidePanel", &UI_Manager::HidePanel)
        .method("GetPopupStatus", &UI_Manager::popupStatusRef)
        .method("ShowPanelOnButtonClick", &UI_Manager::ShowPanelOnButtonClick)
        .method("SceneSwitch", &UI_Manager::SceneSwitch);
}
