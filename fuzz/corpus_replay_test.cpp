// Every seed and every input a fuzzer once found is run again here, so a fixed crash stays fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/fuzz_targets.h"

namespace {

// An empty file gives an empty vector, so a target can be called with size 0 and a data pointer it
// must not read.
std::vector<std::uint8_t> bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CorpusReplay : public ::testing::TestWithParam<fuzz::NamedTarget> {};

// A missing folder stops the test at once, while a failing input only marks the test failed and
// the loop goes on to the next one.
TEST_P(CorpusReplay, EveryInputIsHandled) {
    const std::filesystem::path dir = std::filesystem::path(TINTOSS_FUZZ_CORPUS) / GetParam().name;
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        // Puts the file's path into the failure message; without it a failure would not say which
        // input caused it.
        SCOPED_TRACE(entry.path().string());
        const std::vector<std::uint8_t> data = bytesOf(entry.path());
        EXPECT_EQ(GetParam().run(data.data(), data.size()), 0);
        ++inputs;
    }
    EXPECT_GT(inputs, 0) << "an empty corpus proves nothing";
}

// Googletest takes only letters, digits and underscores in these names, so target names must keep
// to them.
INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay, ::testing::ValuesIn(fuzz::kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
