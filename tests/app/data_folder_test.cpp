// The game binary and its data folder: one game per folder, modes left alone on folders the
// game did not make, an owner-only log, and a clear exit when the store cannot be used.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/game_binary.h"

namespace fs = std::filesystem;

namespace {

// Runs the real binary against a directory named after the process and the test, so tests running
// side by side do not share a data folder.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) /
              ("tintoss-folder-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The game's exit code and what it said on standard error.
    int run(const std::string& args, std::string* err = nullptr) {
        const std::string errFile = (dir / "stderr.txt").string();
        const std::string cmd = std::string(TINTOSS_BINARY) + " --headless " + args + " </dev/null >/dev/null 2>" + errFile;
        const int status = std::system(cmd.c_str());
        if (err) {
            std::ifstream in(errFile);
            err->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // A game ended by a signal has no exit code and gives -1, which no test here expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The mask keeps the sticky, setuid and setgid bits besides the permissions. A path that
    // cannot be read gives 0, as st starts zeroed.
    static unsigned modeOf(const fs::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_mode & 07777;
    }

    fs::path dir;
};

// The first game runs in the background with its input held open by a three-second sleep, so it
// still has the folder when the second starts. The process substitution needs bash, hence the
// explicit shell.
TEST_F(DataFolderTest, ASecondGameOnTheSameFolderSaysItIsInUseAndExitsTwo) {
    const fs::path data = dir / "data";
    const std::string first = std::string(TINTOSS_BINARY) + " --headless --automation --data-dir " + data.string() +
                              " < <(sleep 3) >/dev/null 2>&1 &";
    ASSERT_EQ(std::system(("bash -c '" + first + "'").c_str()), 0);
    // Waits up to 5 seconds (100 times 50 ms) for the store file, the sign that the first game has
    // reached the folder.
    for (int i = 0; i < 100 && !fs::exists(data / "prefs.sqlite"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::string err;
    EXPECT_EQ(run("--automation --data-dir " + data.string(), &err), 2);
    EXPECT_NE(err.find("in use"), std::string::npos) << err;
}

// Mode 01777 is one the game would not choose itself, so finding it unchanged shows that the
// folder was left alone.
TEST_F(DataFolderTest, AnExistingFolderKeepsItsModeAndANewOneIsOwnerOnly) {
    const fs::path shared = dir / "shared";
    fs::create_directories(shared);
    ::chmod(shared.c_str(), 01777);
    EXPECT_EQ(run("--autoplay 0 --data-dir " + shared.string() + " --log " + (dir / "game.log").string()), 0);
    EXPECT_EQ(modeOf(shared), 01777u);
    EXPECT_EQ(modeOf(dir / "game.log"), 0600u);

    // Both levels are missing, so the parent the game has to create is checked as well as the data
    // folder.
    const fs::path fresh = dir / "new" / "deeper";
    EXPECT_EQ(run("--autoplay 0 --data-dir " + fresh.string()), 0);
    EXPECT_EQ(modeOf(dir / "new"), 0700u);
    EXPECT_EQ(modeOf(fresh), 0700u);
}

// A directory under the store's file name cannot be opened as a database. The last check shows
// that it was neither moved aside nor replaced.
TEST_F(DataFolderTest, AStoreThatCannotBeOpenedStopsTheStartAndStaysInPlace) {
    const fs::path data = dir / "data";
    fs::create_directories(data / "prefs.sqlite");  // a folder where the store should be
    std::string err;
    EXPECT_EQ(run("--autoplay 0 --data-dir " + data.string(), &err), 2);
    EXPECT_NE(err.find("prefs.sqlite"), std::string::npos) << err;
    EXPECT_TRUE(fs::is_directory(data / "prefs.sqlite"));
}

}  // namespace
