/*
 * Tells calendar time in UTC seconds and converts it to and from ISO 8601 text. While base_ is
 * empty, now() reads the device clock; Set stores a base instant with the steady time at which it
 * was set, and now() adds the steady time run since, unless frozen. Parsing and formatting share
 * no state with the clock: both go through day numbers counted from 1970-01-01, using the two
 * civil date helpers.
 */
#include "engine/platform/wall_clock.h"

#include <cctype>
#include <cstdio>

namespace engine {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as months of the year before, so the leap day ends the year and
    // one formula fits the month lengths. For 2000-03-01, era is 5 and doe is 0, giving 5 * 146097
    // - 719468 = 11017.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    // The inverse of daysFromCivil: shifts the origin to 0000-03-01, then peels off 400-year eras,
    // years and March-based months.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

bool isLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned daysIn(std::int64_t y, unsigned m) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// Reads exactly n digits at pos.
bool digits(std::string_view s, std::size_t& pos, int n, int& out) {
    if (pos + static_cast<std::size_t>(n) > s.size()) return false;
    out = 0;
    for (int i = 0; i < n; ++i) {
        const char c = s[pos++];
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

bool expect(std::string_view s, std::size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

WallClock::Seconds WallClock::deviceNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

WallClock::Seconds WallClock::now() const {
    if (!base_) return deviceNow();
    if (frozen_) return *base_;
    // The steady clock keeps an overridden time from jumping when the device's calendar clock is
    // changed.
    const auto ran = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - setAt_);
    return *base_ + ran.count();
}

void WallClock::Set(Seconds utc, bool frozen) {
    base_ = utc;
    setAt_ = std::chrono::steady_clock::now();
    frozen_ = frozen;
}

void WallClock::UseDeviceTime() {
    base_.reset();
    frozen_ = false;
}

std::optional<WallClock::Seconds> WallClock::ParseIso8601(std::string_view s) {
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!digits(s, pos, 4, year) || !expect(s, pos, '-') || !digits(s, pos, 2, month) || !expect(s, pos, '-') ||
        !digits(s, pos, 2, day) || !expect(s, pos, 'T') || !digits(s, pos, 2, hour) || !expect(s, pos, ':') ||
        !digits(s, pos, 2, minute) || !expect(s, pos, ':') || !digits(s, pos, 2, second))
        return std::nullopt;
    // The month range is tested before daysIn, which indexes its table with m - 1.
    if (month < 1 || month > 12 || day < 1 || static_cast<unsigned>(day) > daysIn(year, static_cast<unsigned>(month)) ||
        hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        const std::size_t start = pos;
        while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) ++pos;
        // A dot needs at least one digit after it; the fraction itself is dropped, not rounded.
        if (pos == start) return std::nullopt;
    }
    Seconds offset = 0;
    if (pos < s.size() && s[pos] == 'Z') {
        ++pos;
    } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        const int sign = s[pos++] == '-' ? -1 : 1;
        int oh = 0, om = 0;
        if (!digits(s, pos, 2, oh) || !expect(s, pos, ':') || !digits(s, pos, 2, om) || oh > 23 || om > 59)
            return std::nullopt;
        // An offset is how far local time is ahead of UTC, so it is subtracted below:
        // 12:00:00+02:00 gives 7200 and becomes 10:00:00Z.
        offset = sign * (oh * 3600 + om * 60);
    } else {
        return std::nullopt;
    }
    // Text left over after the zone makes the whole string invalid.
    if (pos != s.size()) return std::nullopt;
    const Seconds days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return days * 86400 + hour * 3600 + minute * 60 + second - offset;
}

std::string WallClock::FormatIso8601(Seconds utc) {
    Seconds days = utc / 86400;
    Seconds rest = utc % 86400;
    // Division truncates toward zero, so instants before 1970 need a borrow: -1 gives day 0 and
    // rest -1, which becomes day -1 and 86399, or 1969-12-31T23:59:59Z.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    std::int64_t y = 0;
    unsigned m = 0, d = 0;
    civilFromDays(days, y, m, d);
    char text[40];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02lld:%02lld:%02lldZ", static_cast<long long>(y), m, d,
                  static_cast<long long>(rest / 3600), static_cast<long long>(rest / 60 % 60),
                  static_cast<long long>(rest % 60));
    return text;
}

}  // namespace engine
