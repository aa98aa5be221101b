#include <string>

#include "engine/automation/driver.h"
#include "engine/runtime/command_line.h"
#include "engine/runtime/engine.h"
#include "fuzz/fuzz_targets.h"
#include "game/scenes/game_setup.h"

namespace fuzz {
namespace {

// One game for the whole run, as a driver talks to one game: state carries over between lines.
engine::Engine& game() {
    static engine::Engine* instance = [] {
        static engine::Engine e;
        RegisterGame(e, engine::CommandLine{});
        StartGame(e);
        return &e;
    }();
    return *instance;
}

}  // namespace

int DriverLine(const std::uint8_t* data, std::size_t size) {
    engine::AutomationDriver* driver = game().module<engine::AutomationDriver>();
    const std::string line(reinterpret_cast<const char*>(data), size);
    const std::string answer = driver->HandleLine(line);
    if (answer.empty() || answer.front() != '{') __builtin_trap();
    return 0;
}

}  // namespace fuzz
