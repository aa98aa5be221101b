#pragma once
// Decides once per run, before the ad formats start, which formats this device gets.
#include <string>

#include "engine/object/component.h"

class DeviceSettingsManager : public engine::Component {
    TT_COMPONENT(DeviceSettingsManager)
public:
    // The document to apply; empty means the built-in one.
    std::string deviceSettingsJson;
    bool showProperity = false;

    // Sets the per-format switches of AdConstants; called by the ad controller's start.
    void ApplyDeviceSettings();
    int timesApplied = 0;

    static void reflect(engine::Reflector<DeviceSettingsManager>& r);
};
