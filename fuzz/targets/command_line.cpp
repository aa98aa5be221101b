#include <string>
#include <vector>

#include "engine/runtime/command_line.h"
#include "fuzz/fuzz_targets.h"

namespace fuzz {

// The arguments, separated by NUL bytes as the system hands them over.
int CommandLineArgs(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size && args.size() < 64; ++i) {
        if (data[i] == 0) args.emplace_back();
        else args.back().push_back(static_cast<char>(data[i]));
    }
    engine::CommandLine parsed;
    engine::CommandLine::Parse(args, parsed);
    return 0;
}

}  // namespace fuzz
