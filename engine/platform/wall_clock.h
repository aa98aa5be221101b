#pragma once
// The calendar time of the device, in whole seconds since 1970-01-01T00:00:00Z. Tests and the
// automation driver may put it at any instant; it then runs on from there with real time, or
// stands still when frozen, so day-long rules can be played through at once.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class WallClock {
public:
    using Seconds = std::int64_t;

    Seconds now() const;
    // From now on the clock reads utc and runs on (or stays, when frozen).
    void Set(Seconds utc, bool frozen = false);
    void Advance(Seconds seconds) { Set(now() + seconds, frozen_); }
    // Back to the device's own clock.
    void UseDeviceTime();
    bool overridden() const { return base_.has_value(); }
    bool frozen() const { return frozen_; }

    // "2026-12-25T10:00:00Z", with optional fractional seconds and a "+hh:mm"/"-hh:mm" offset
    // instead of "Z"; nothing when the text is not such a time.
    static std::optional<Seconds> ParseIso8601(std::string_view text);
    // Always "YYYY-MM-DDThh:mm:ssZ".
    static std::string FormatIso8601(Seconds utc);

private:
    static Seconds deviceNow();
    std::optional<Seconds> base_;
    std::chrono::steady_clock::time_point setAt_{};
    bool frozen_ = false;
};

}  // namespace engine
