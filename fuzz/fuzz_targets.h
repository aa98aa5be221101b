#pragma once
// Entry points for every input the game reads from outside. libFuzzer drives them in the fuzz
// build; the test suite replays each seed corpus through them with the ordinary compiler.
#include <cstddef>
#include <cstdint>

namespace fuzz {

using Target = int (*)(const std::uint8_t* data, std::size_t size);

int DriverLine(const std::uint8_t* data, std::size_t size);
int LevelFile(const std::uint8_t* data, std::size_t size);
int ContentFile(const std::uint8_t* data, std::size_t size);
int DeviceProfile(const std::uint8_t* data, std::size_t size);
int AdsProfile(const std::uint8_t* data, std::size_t size);
int PrefValues(const std::uint8_t* data, std::size_t size);
int StoreProfile(const std::uint8_t* data, std::size_t size);
int RemoteConfig(const std::uint8_t* data, std::size_t size);
int ServiceProfile(const std::uint8_t* data, std::size_t size);
int CommandLineArgs(const std::uint8_t* data, std::size_t size);
int ScreenRecord(const std::uint8_t* data, std::size_t size);

struct NamedTarget {
    const char* name;  // also the corpus folder's name
    Target run;
};

inline constexpr NamedTarget kTargets[] = {
    {"driver_line", DriverLine},       {"level_file", LevelFile}, {"content_file", ContentFile},
    {"device_profile", DeviceProfile}, {"ads_profile", AdsProfile}, {"pref_values", PrefValues},
    {"store_profile", StoreProfile},   {"remote_config", RemoteConfig}, {"service_profile", ServiceProfile},
    {"command_line", CommandLineArgs}, {"screen_record", ScreenRecord},
};

}  // namespace fuzz
