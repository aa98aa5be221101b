#include "game/analytics/device_settings_manager.h"

#include "engine/log/log.h"

void DeviceSettingsManager::ApplyDeviceSettings() {
    ++timesApplied;
    // Until the device classification is in, every device keeps every format on.
    engine::Log::info("Device settings: the built-in settings are in use; every ad format stays on");
    showProperity = true;
}

void DeviceSettingsManager::reflect(engine::Reflector<DeviceSettingsManager>& r) {
    r.field("deviceSettingsJson", &DeviceSettingsManager::deviceSettingsJson)
        .field("showProperity", &DeviceSettingsManager::showProperity)
        .field("timesApplied", &DeviceSettingsManager::timesApplied)
        .method("ApplyDeviceSettings", &DeviceSettingsManager::ApplyDeviceSettings);
}
