/*
 * Turns the argument list into a CommandLine, and supplies the help text and the default data
 * directory. Parse walks the arguments once, writing fields of the caller's object as it goes, and
 * stops at the first error with a text for the user; nullopt means success. Fields set before an
 * error stay set, and an option given twice keeps its last value. Numbers go through two strict
 * helpers that leave their output untouched when they refuse the input.
 */
#include "engine/runtime/command_line.h"

#include <cstdlib>
#include <sstream>

namespace engine {
namespace {

bool parseInt(const std::string& s, long long lo, long long hi, long long& out) {
    // With no digits strtoll leaves end at the start of the text, which for an empty string is
    // already the terminator, so the check below would accept it as 0.
    if (s.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an older error would otherwise reject
    // a good number.
    errno = 0;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    // errno matters even with the range check: for --seed, 9223372036854775808 is clamped to
    // exactly hi and would pass as in range. The test on end refuses trailing text such as "60x".
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool parseSeconds(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // Written as !(v >= 0.0) so that NaN, which fails every comparison, is refused along with
    // negatives. Infinity and overflowing input exceed 1e6, so errno is not needed here.
    if (*end != '\0' || !(v >= 0.0) || v > 1e6) return false;
    out = v;
    return true;
}

}  // namespace

// Only builds the text; printing is up to the caller. The defaults quoted here (seed 1, 60 fps)
// are typed by hand and must follow the initialisers in CommandLine.
std::string CommandLine::Usage() {
    std::ostringstream o;
    o << "usage: tintoss [options]\n"
      << "  --headless              run without a window (simulated clock)\n"
      << "  --automation            read JSON-lines commands on stdin, answer on stdout\n"
      << "  --autoplay N            headless: a bot plays N levels from the current progress\n"
      << "  --env NAME              the environment the bot plays (Factory, Shipyard, ...)\n"
      << "  --data-dir DIR          where the preference store lives\n"
      << "  --seed N                seed of the random numbers (default 1)\n"
      << "  --device FILE           device profile (JSON)\n"
      << "  --ads-profile FILE      ad simulation profile (JSON)\n"
      << "  --remote-config FILE    remote-configuration simulation (JSON: values, latency, outcome)\n"
      << "  --store-profile FILE    purchase-service simulation profile (JSON)\n"
      << "  --log FILE              also write the log to FILE\n"
      << "  --fps N                 headless frame rate (default 60)\n"
      << "  --screenshot-after S F  window: write a PNG of the frame after S seconds to F\n"
      << "  --quit-after S          window: quit after S seconds of real time\n"
      << "  --help                  this text\n";
    return o.str();
}

std::optional<std::string> CommandLine::Parse(const std::vector<std::string>& args, CommandLine& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value it returns, so the loop does not read that value as an option.
        // Whatever comes next is taken, even if it starts with dashes; nullopt means the list has
        // ended.
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            (void)what;
            return args[++i];
        };
        auto missing = [&](const std::string& flag) { return flag + " needs a value"; };
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--automation") {
            out.automation = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--data-dir") {
            auto v = value("DIR");
            if (!v || v->empty()) return missing(a);
            out.dataDir = *v;
        } else if (a == "--seed") {
            auto v = value("N");
            long long n = 0;
            if (!v) return missing(a);
            // The upper bound is the largest long long, so the cast to unsigned below cannot
            // change the value.
            if (!parseInt(*v, 0, 0x7fffffffffffffffLL, n)) return "--seed needs a whole number >= 0, not '" + *v + "'";
            out.seed = static_cast<std::uint64_t>(n);
            // Lets a caller tell an explicit "--seed 1" from the default, which is also 1.
            out.seedGiven = true;
        } else if (a == "--device") {
            auto v = value("FILE");
            if (!v || v->empty()) return missing(a);
            out.deviceFile = *v;
        } else if (a == "--log") {
            auto v = value("FILE");
            if (!v || v->empty()) return missing(a);
            out.logFile = *v;
        } else if (a == "--ads-profile") {
            auto v = value("FILE");
            if (!v || v->empty()) return missing(a);
            out.adsProfile = *v;
        } else if (a == "--remote-config") {
            auto v = value("FILE");
            if (!v || v->empty()) return missing(a);
            out.remoteConfigProfile = *v;
        } else if (a == "--store-profile") {
            auto v = value("FILE");
            if (!v || v->empty()) return missing(a);
            out.storeProfile = *v;
        } else if (a == "--autoplay") {
            auto v = value("N");
            long long n = 0;
            if (!v) return missing(a);
            // 0 is accepted and differs from the field's default of -1, which means no bot.
            if (!parseInt(*v, 0, 100000, n)) return "--autoplay needs a number of levels 0 .. 100000, not '" + *v + "'";
            out.autoplay = static_cast<int>(n);
        } else if (a == "--env") {
            auto v = value("NAME");
            if (!v || v->empty()) return missing(a);
            out.autoplayEnv = *v;
        } else if (a == "--fps") {
            auto v = value("N");
            long long n = 0;
            if (!v) return missing(a);
            if (!parseInt(*v, 1, 1000, n)) return "--fps needs a number 1 .. 1000, not '" + *v + "'";
            out.fps = static_cast<int>(n);
        } else if (a == "--screenshot-after") {
            auto s = value("S");
            if (!s) return missing(a);
            if (!parseSeconds(*s, out.screenshotAfter)) return "--screenshot-after needs seconds >= 0, not '" + *s + "'";
            // A second value() call takes the argument after the seconds: in "--screenshot-after 2
            // out.png", i ends on out.png.
            auto f = value("FILE");
            if (!f || f->empty()) return "--screenshot-after needs a file after the seconds";
            out.screenshotFile = *f;
        } else if (a == "--quit-after") {
            auto s = value("S");
            if (!s) return missing(a);
            if (!parseSeconds(*s, out.quitAfter)) return "--quit-after needs seconds >= 0, not '" + *s + "'";
        } else {
            return "unknown option '" + a + "'";
        }
    }
    // Checked after the loop, so the order of the options makes no difference.
    if (out.automation && !out.headless) {
        // The window serves the driver on a socket; stdin is for headless runs.
        out.headless = true;
    }
    return std::nullopt;
}

// A variable that is set but empty counts as unset. With neither usable, the result is relative to
// the working directory.
std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tintoss";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/tintoss";
    return ".tintoss";
}

}  // namespace engine
