// The window layer is a module beside the binary: a headless run loads none of the window's
// libraries, and a windowed run without the module says why and plays headless.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "tests/support/game_binary.h"

namespace fs = std::filesystem;

namespace {

class WindowModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps concurrent runs of this binary apart and the test's name keeps its
        // tests apart, so no test reads another's output files.
        dir = fs::path(::testing::TempDir()) / ("tintoss-module-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process with the same id would otherwise hand over stale
        // files.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    struct Run {
        int status = -1;
        std::string out;
        std::string err;
    };
    Run run(const std::string& command) {
        const fs::path out = dir / "stdout.txt";
        const fs::path err = dir / "stderr.txt";
        // The command passes through a shell, which is what lets a caller put a variable such as
        // LD_DEBUG in front of it.
        const int status = std::system((command + " </dev/null >" + out.string() + " 2>" + err.string()).c_str());
        // The raw status from system() is packed, so the exit code has to be unpacked; -1 stands
        // for a shell that did not exit normally.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(out), read(err)};
    }
    static std::string read(const fs::path& path) {
        std::ifstream in(path);
        // A file that cannot be opened gives an empty string, not an error.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir;
};

TEST_F(WindowModuleTest, AHeadlessRunLoadsNoWindowLibrary) {
    // LD_DEBUG=libs makes the dynamic loader write its trace to stderr, so the library checks
    // search r.err.
    const Run r = run("LD_DEBUG=libs " + std::string(TINTOSS_BINARY) + " --headless --data-dir " + (dir / "data").string());
    ASSERT_EQ(r.status, 0) << r.err;
    // The loader's trace is there at all: it names the C++ runtime it starts.
    ASSERT_NE(r.err.find("calling init:"), std::string::npos) << "no loader trace";
    ASSERT_NE(r.err.find("libstdc++"), std::string::npos);
    // Matching on "calling init:" counts libraries that were really started, not ones the loader
    // only searched for.
    const std::regex window(R"(calling init: \S*(libSDL2|libGL|libOpenGL|libEGL|libimgui|libX11|tintoss_window))");
    std::smatch found;
    EXPECT_FALSE(std::regex_search(r.err, found, window)) << found.str();
}

TEST_F(WindowModuleTest, WithoutTheModuleAWindowedRunSaysWhyAndPlaysHeadless) {
    // The binary is copied alone into the scratch folder, so the module it expects beside itself
    // is not there.
    const fs::path lone = dir / "tintoss";
    fs::copy_file(TINTOSS_BINARY, lone);
    fs::permissions(lone, fs::perms::owner_all);
    const Run r = run(lone.string() + " --data-dir " + (dir / "data").string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("the window module " + (dir / "libtintoss_window.so").string() + " cannot be loaded"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("running headless"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("headless run: scene"), std::string::npos) << r.out;
}

}  // namespace
