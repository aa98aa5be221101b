#pragma once
// The panel registry: panels addressed by exact name. The first entry with a name wins; a name
// no entry carries does nothing. SceneSwitch is how every change of scene starts.
#include <string>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "game/core/popup_info.h"

class UI_Manager : public engine::Component {
    TT_COMPONENT(UI_Manager)
public:
    // The registry in use: the last one created.
    static engine::Ref<UI_Manager> instance;

    std::vector<PopupInfo> popupInfos;

    void ShowPanel(const std::string& id);
    void HidePanel(const std::string& id);
    // The panel object of the first entry with that name, or null.
    engine::GameObject* GetPopupStatus(const std::string& id) const;
    void ShowPanelOnButtonClick(const std::string& id);
    // Starts loading the scene with that build index, replacing the current one.
    void SceneSwitch(int index);

    // The same through the registry in use; nothing when there is none.
    static void Show(const std::string& id);
    static void Hide(const std::string& id);
    static engine::GameObject* Find(const std::string& id);
    // Whether a registered panel is open; false for a name no entry carries.
    static bool IsOpen(const std::string& id);
    static void SwitchScene(int index);

    void Awake() override;

    // Lists the registry in use for the driver and the inspector ("UI_Manager.instance").
    static void RegisterStatics();
    static void reflect(engine::Reflector<UI_Manager>& r);

private:
    const PopupInfo* entry(const std::string& id) const;
    engine::Ref<engine::GameObject> popupStatusRef(const std::string& id) const;
};
