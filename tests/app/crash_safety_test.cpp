// The game killed at random moments while the bot plays: the store always opens as it was left,
// and progress once committed is never lost.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/game_binary.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kProgressKeys = {"LevelManagerForFactory", "TotalScoreCounter",
                                                "LevelCompleteCounter"};

using Progress = std::map<std::string, long long>;

class CrashSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) / ("tintoss-crash-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        data = dir / "data";
    }
    void TearDown() override { fs::remove_all(dir); }

    // The bot playing on the data folder, its output thrown away.
    pid_t startBot() const {
        const std::string binary = TINTOSS_BINARY;
        const std::string folder = data.string();
        std::vector<std::string> args = {binary, "--headless", "--autoplay", "50", "--data-dir", folder};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return rc == 0 ? pid : -1;
    }

    // The progress keys as a fresh game reads them through its driver; fails the test when the
    // store does not open or a key does not read back as a number.
    Progress readProgress() {
        const fs::path script = dir / "read.jsonl";
        {
            std::ofstream out(script);
            for (const auto& key : kProgressKeys) out << nlohmann::json{{"cmd", "prefs_get"}, {"key", key}}.dump() << "\n";
            out << R"({"cmd":"quit"})" << "\n";
        }
        const std::string cmd = std::string(TINTOSS_BINARY) + " --automation --data-dir " + data.string() + " <" +
                                script.string() + " 2>" + (dir / "read.err").string();
        FILE* pipe = ::popen(cmd.c_str(), "r");
        if (pipe == nullptr) {
            ADD_FAILURE() << "cannot run " << cmd;
            return {};
        }
        std::string output;
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
        const int status = ::pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reading game failed:\n" << errors();

        Progress progress;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            const auto answer = nlohmann::json::parse(line, nullptr, false);
            if (answer.is_discarded() || !answer.contains("key")) continue;
            EXPECT_TRUE(answer.value("ok", false)) << line;
            const auto& value = answer["value"];
            if (value.is_null()) progress[answer["key"].get<std::string>()] = 0;
            else if (value.is_number_integer()) progress[answer["key"].get<std::string>()] = value.get<long long>();
            else ADD_FAILURE() << "not a whole number: " << line;
        }
        EXPECT_EQ(progress.size(), kProgressKeys.size()) << output << errors();
        return progress;
    }

    std::string errors() const {
        std::ifstream in(dir / "read.err");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool storeWasSetAside() const {
        for (const auto& entry : fs::directory_iterator(data))
            if (entry.path().filename().string().find(".damaged-") != std::string::npos) return true;
        return false;
    }

    fs::path dir, data;
};

TEST_F(CrashSafetyTest, ProgressNeverGoesBackWhenTheGameIsKilledMidPlay) {
    std::mt19937 random(20261225);
    // Past the tutorial first: its levels are booked only once it is done as a whole.
    const std::string prime = std::string(TINTOSS_BINARY) + " --headless --autoplay 4 --data-dir " + data.string() +
                              " </dev/null >/dev/null 2>&1";
    const int primed = std::system(prime.c_str());
    ASSERT_TRUE(WIFEXITED(primed) && WEXITSTATUS(primed) == 0) << prime;
    // One start and one won level, timed: the kills spread around that time on this build (a
    // sanitizer build or a busy machine is several times slower), so some come after a win.
    const std::string one = std::string(TINTOSS_BINARY) + " --headless --autoplay 1 --data-dir " + data.string() +
                            " </dev/null >/dev/null 2>&1";
    const auto oneStart = std::chrono::steady_clock::now();
    const int played = std::system(one.c_str());
    ASSERT_TRUE(WIFEXITED(played) && WEXITSTATUS(played) == 0) << one;
    const long long levelMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - oneStart).count();
    std::uniform_int_distribution<long long> lifetimeMs(std::max<long long>(150, levelMs * 3 / 10),
                                                        std::max<long long>(700, levelMs * 3 / 2));
    Progress seen = readProgress();
    const Progress start = seen;
    ASSERT_FALSE(HasFailure());

    for (int round = 0; round < 8; ++round) {
        const pid_t bot = startBot();
        ASSERT_GT(bot, 0);
        const long long ms = lifetimeMs(random);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        ::kill(bot, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(bot, &status, 0), bot);

        const Progress now = readProgress();
        ASSERT_FALSE(HasFailure()) << "round " << round;
        EXPECT_FALSE(storeWasSetAside()) << "round " << round << ": the store was moved aside\n" << errors();
        for (const auto& key : kProgressKeys)
            EXPECT_GE(now.at(key), seen.at(key)) << key << " went back after a kill at " << ms << " ms in round " << round;
        seen = now;
    }
    // The kills must have come while the bot was winning, or nothing above was at stake.
    EXPECT_GT(seen.at("LevelManagerForFactory"), start.at("LevelManagerForFactory")) << "no win was booked";
}

}  // namespace
