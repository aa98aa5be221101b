/*
 * Checks the Prefs key/value store, first purely in memory and then against a file on disk. The
 * fixture gives each file test an empty directory and a path in it, and the file tests judge the
 * outcome through a newly opened Prefs, so what they see has come from the file. The last test
 * forks a child that commits frames until it is killed, then compares the file with the frame
 * numbers the child sent through a pipe.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "engine/prefs/prefs.h"

using engine::Prefs;
namespace fs = std::filesystem;

namespace {

class PrefsFileTest : public ::testing::Test {
protected:
    // The process id and the test name keep parallel runs and different tests apart. Only the path
    // is made; the file does not exist until a test creates it.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tintoss-prefs-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "prefs.sqlite").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::string file;
};

TEST(PrefsTest, MissingKeysReadAsDefaultsAndReadingNeverWrites) {
    Prefs p;
    EXPECT_EQ(p.GetInt("nope"), 0);
    EXPECT_EQ(p.GetFloat("nope"), 0.0f);
    EXPECT_EQ(p.GetString("nope"), "");
    EXPECT_EQ(p.GetInt("nope", 5), 5);
    EXPECT_FALSE(p.HasKey("nope"));
    // Looking up an absent key, even with a default of 5, must not store that default.
    EXPECT_EQ(p.pendingWrites(), 0u);
}

TEST(PrefsTest, AKeyHoldsOneTypeAndAnotherTypeReplacesIt) {
    Prefs p;
    p.SetInt("k", 3);
    p.SetString("k", "ON");
    // The default of -1 differs from both the replaced 3 and the built-in 0, so a stale value
    // cannot pass for a miss.
    EXPECT_EQ(p.GetInt("k", -1), -1);
    EXPECT_EQ(p.GetString("k"), "ON");
    p.DeleteKey("k");
    EXPECT_FALSE(p.HasKey("k"));
}

TEST_F(PrefsFileTest, FrameWritesSurviveReopenWithTypes) {
    {
        Prefs p;
        ASSERT_TRUE(p.Open(file).ok);
        p.SetInt("TotalScoreCounter", 120);
        p.SetFloat("volume", 0.5f);
        p.SetString("TutorialDone", "Yes");
        // Committed in one frame and deleted in the next, so the deletion has to act on stored
        // data instead of just cancelling a pending write.
        p.SetInt("gone", 1);
        p.CommitFrame();
        p.DeleteKey("gone");
        p.CommitFrame();
    }
    Prefs q;
    ASSERT_TRUE(q.Open(file).ok);
    EXPECT_EQ(q.GetInt("TotalScoreCounter"), 120);
    EXPECT_FLOAT_EQ(q.GetFloat("volume"), 0.5f);
    EXPECT_EQ(q.GetString("TutorialDone"), "Yes");
    EXPECT_FALSE(q.HasKey("gone"));
    struct stat st{};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "owner-only";
}

TEST_F(PrefsFileTest, DamagedOrForeignFileIsMovedAsideNeverOverwritten) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"garbage", [](const std::string& f) { std::ofstream(f) << "this is not a database at all, sorry"; }},
        {"foreign", [](const std::string& f) {
             {
                 // A valid file comes first, so the changed id alone marks it as foreign. The
                 // scope closes the store before the bytes are patched.
                 Prefs other;
                 ASSERT_TRUE(other.Open(f).ok);
                 other.SetInt("a", 1);
                 other.Save();
             }
             // Another program's database: same format, other application id (header offset 68).
             std::fstream file(f, std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(68);
             const char id[4] = {1, 2, 3, 4};
             file.write(id, 4);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A file set aside by the previous case must not be mistaken for one from this case.
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make(file);
        Prefs p;
        const auto r = p.Open(file);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_FALSE(r.movedAside.empty());
        EXPECT_FALSE(r.reason.empty());
        EXPECT_TRUE(fs::exists(r.movedAside));
        // The foreign file does hold "a", so finding it here would mean that its contents were
        // taken over.
        EXPECT_FALSE(p.HasKey("a")) << "starts with defaults";
    }
}

// A child writes frames as fast as it can and is killed at random moments; every frame it
// reported as committed must be found whole afterwards.
TEST_F(PrefsFileTest, KillDuringWritesLosesAtMostTheFrameInProgress) {
    constexpr int kKeys = 40;
    std::mt19937 rng(1234);
    int lastFrame = 0;
    for (int round = 0; round < 25; ++round) {
        int pipefd[2];
        ASSERT_EQ(::pipe(pipefd), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(pipefd[0]);
            Prefs p;
            // _exit ends the child without running exit handlers inherited from the test runner.
            if (!p.Open(file).ok) ::_exit(3);
            for (int frame = p.GetInt("frame") + 1;; ++frame) {
                // Every key carries the frame number, so a half-written frame shows up as a
                // mismatch between keys.
                for (int k = 0; k < kKeys; ++k) p.SetInt(std::string("k").append(std::to_string(k)), frame);
                p.SetString("tag", "frame-" + std::to_string(frame));
                p.SetInt("frame", frame);
                p.CommitFrame();
                // Sent only after CommitFrame returns, so a number in the pipe stands for a
                // finished commit.
                if (::write(pipefd[1], &frame, sizeof frame) != sizeof frame) ::_exit(4);
            }
        }
        ::close(pipefd[1]);
        // Kill at a random moment once the child is writing, however slow the machine is.
        int committed = lastFrame, f = 0;
        // Blocks until the child reports a frame; if the child exits early, nothing is read and
        // the previous round's number stands.
        if (::read(pipefd[0], &f, sizeof f) == sizeof f) committed = f;
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 8000));
        ::kill(pid, SIGKILL);
        while (::read(pipefd[0], &f, sizeof f) == sizeof f) committed = f;
        ::close(pipefd[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);

        Prefs check;
        const auto r = check.Open(file);
        ASSERT_TRUE(r.ok) << r.error;
        ASSERT_TRUE(r.movedAside.empty()) << "the file was left damaged: " << r.reason;
        const int frame = check.GetInt("frame");
        EXPECT_GE(frame, committed) << "a committed frame was lost";
        // The kill can fall between the commit and the report: with 57 reported, the file may hold
        // 58 but not 59.
        EXPECT_LE(frame, committed + 1);
        for (int k = 0; k < kKeys; ++k) ASSERT_EQ(check.GetInt(std::string("k").append(std::to_string(k))), frame) << "half a frame";
        EXPECT_EQ(check.GetString("tag"), "frame-" + std::to_string(frame));
        lastFrame = frame;
    }
    // Each round waits for at least one new frame, so 25 rounds give at least 25; more shows that
    // some round got past its first frame.
    EXPECT_GT(lastFrame, 25);
}

}  // namespace
