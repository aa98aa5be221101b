// The real game binary in a window (SDL's offscreen driver, else a virtual X display), driven
// through its socket and checked by its own screenshots.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include "engine/runtime/command_line.h"
#include "tests/render/gl_test_context.h"
#include "tests/render/socket_client.h"
#include "tests/support/game_binary.h"

extern char** environ;

namespace engine::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using namespace std::chrono_literals;

struct Png {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;  // top row first

    static Png load(const std::string& path) {
        Png png;
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &png.width, &png.height, &channels, 4);
        if (!data) return {};
        png.rgba.assign(data, data + static_cast<std::size_t>(png.width) * png.height * 4);
        stbi_image_free(data);
        return png;
    }
    // x from the left, y from the bottom, like engine screen pixels.
    Rgba8 at(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
    int distinctColours() const {
        std::vector<std::uint32_t> seen;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4 * 97)
            seen.push_back(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
        std::sort(seen.begin(), seen.end());
        return static_cast<int>(std::unique(seen.begin(), seen.end()) - seen.begin());
    }
};

// The game started by this test, ended by it at the latest when the test ends.
class GameProcess {
public:
    // offscreen: SDL's offscreen video driver; videoDriver, when given, any other.
    GameProcess(const std::vector<std::string>& args, const std::string& logPath, bool offscreen,
                const std::string& videoDriver = "") {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("SDL_VIDEODRIVER=", 0) != 0) env.emplace_back(*e);
        if (offscreen) env.emplace_back("SDL_VIDEODRIVER=offscreen");
        if (!videoDriver.empty()) env.emplace_back("SDL_VIDEODRIVER=" + videoDriver);
        env.emplace_back("SDL_AUDIODRIVER=dummy");
        std::vector<char*> argv;
        std::vector<char*> envp;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
        posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);  // its own group: xvfb-run's children go with it
        posix_spawnattr_setpgroup(&attributes, 0);
        started_ = posix_spawnp(&pid_, argv[0], &files, &attributes, argv.data(), envp.data()) == 0;
        posix_spawn_file_actions_destroy(&files);
        posix_spawnattr_destroy(&attributes);
    }
    ~GameProcess() {
        if (started_ && !finished_) {
            ::kill(-pid_, SIGKILL);
            wait(10s);
        }
    }

    bool started() const { return started_; }
    // The exit code, or -1 when it has not ended in time (or died by a signal).
    int wait(std::chrono::milliseconds patience) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (!finished_ && std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                finished_ = true;
                code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            } else {
                std::this_thread::sleep_for(20ms);
            }
        }
        return finished_ ? code_ : -1;
    }

private:
    pid_t pid_ = 0;
    bool started_ = false;
    bool finished_ = false;
    int code_ = -1;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class WindowAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tintoss-window-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Starts the windowed game, on the offscreen driver or else under xvfb-run; false, with the
    // reason in why_, when neither gives it a window.
    bool launch(std::vector<std::string> flags, std::unique_ptr<GameProcess>& game) {
        flags.insert(flags.begin(), {TINTOSS_BINARY, "--data-dir", dir_});
        for (const bool offscreen : {true, false}) {
            std::vector<std::string> args = flags;
            if (!offscreen) args.insert(args.begin(), {"xvfb-run", "-a"});
            game = std::make_unique<GameProcess>(args, log(), offscreen);
            if (!game->started()) continue;
            if (waitForWindow(*game)) return true;
            game.reset();
        }
        why_ = "the game got no window: " + readFile(log());
        return false;
    }

    // The window is up once the driver's socket is; the headless fallback never makes one.
    bool waitForWindow(GameProcess& game) {
        for (int i = 0; i < 400; ++i) {
            if (fs::exists(socketPath())) return true;
            if (game.wait(25ms) != -1) return false;
        }
        return false;
    }

    std::string log() const { return dir_ + "/game.log"; }
    std::string socketPath() const { return dir_ + "/tintoss.sock"; }

    std::string dir_;
    std::string why_;
};

// No window anywhere: skipped on a desk, a failure on CI.
#define LAUNCH_OR_SKIP(flags, game)          \
    if (!launch(flags, game)) {               \
        if (glTestsMustRun()) FAIL() << why_; \
        GTEST_SKIP() << why_;                 \
    }

TEST_F(WindowAppTest, TimedScreenshotThenQuitsOnItsOwn) {
    std::unique_ptr<GameProcess> game;
    const std::string shot = dir_ + "/timed.png";
    LAUNCH_OR_SKIP((std::vector<std::string>{"--screenshot-after", "1", shot, "--quit-after", "2"}), game);
    EXPECT_EQ(game->wait(60s), 0) << readFile(log());

    const Png png = Png::load(shot);
    ASSERT_GT(png.width, 0) << "no screenshot: " << readFile(log());
    EXPECT_EQ(png.width * 960, png.height * 540) << "the portrait window, at any pixel density";
    EXPECT_GT(png.distinctColours(), 3) << "a drawn frame, not a cleared one";
    EXPECT_FALSE(fs::exists(socketPath())) << "the socket is removed on the way out";
    EXPECT_NE(readFile(log()).find("driver: listening on " + socketPath()), std::string::npos);
}

TEST_F(WindowAppTest, DrivenOverTheSocketWithScreenshotsOfWhatIsShown) {
    std::unique_ptr<GameProcess> game;
    LAUNCH_OR_SKIP((std::vector<std::string>{"--quit-after", "60"}), game);
    SocketClient client(socketPath());
    ASSERT_TRUE(client.connected());
    const auto ask = [&client](const Json& request) {
        client.send(request.dump() + "\n");
        const auto lines = client.receive(1, [] {}, 20s);
        return lines.empty() ? Json() : Json::parse(lines.front());
    };

    // Real time runs: a step waits for it rather than simulating it.
    const auto before = std::chrono::steady_clock::now();
    const Json step = ask({{"cmd", "step"}, {"seconds", 0.5}});
    EXPECT_EQ(step["ok"], true) << step.dump();
    EXPECT_GE(std::chrono::steady_clock::now() - before, 450ms);

    // The biggest button nothing covers must be drawn in its colour. The game runs in real time
    // between two requests (a dialog may fade in over the button meanwhile), so a look counts
    // only when the button is still uncovered after the screenshot; a few looks are allowed.
    const auto area = [](const Json& b) { return b["rect"][2].get<float>() * b["rect"][3].get<float>(); };
    const auto biggestClickable = [&] {
        Json button;
        for (const auto& b : ask({{"cmd", "ui"}}).value("buttons", Json::array()))
            if (b.value("clickable", false) && (button.is_null() || area(b) > area(button))) button = b;
        return button;
    };
    const auto stillClickable = [&](const Json& button) {
        const Json now = biggestClickable();
        return !now.is_null() && now["path"] == button["path"] && now["rect"] == button["rect"];
    };
    const std::string shotPath = dir_ + "/driven.png";
    std::string lastMiss = "no button showed up within 10 s";
    bool matched = false;
    for (int i = 0; i < 40 && !matched; ++i) {
        const Json button = biggestClickable();
        if (button.is_null()) {
            ask({{"cmd", "step"}, {"seconds", 0.25}});
            continue;
        }
        ask({{"cmd", "step"}, {"frames", 2}});  // let any entrance settle for a frame or two
        const Json colour = ask({{"cmd", "get"}, {"object", button["path"]}, {"component", "Image"}, {"field", "color"}});
        ASSERT_EQ(colour["ok"], true) << colour.dump();
        const Json shot = ask({{"cmd", "screenshot"}, {"file", shotPath}});
        ASSERT_EQ(shot["ok"], true) << shot.dump();
        const Png png = Png::load(shotPath);
        ASSERT_EQ(png.width, shot["width"].get<int>());
        ASSERT_EQ(png.height, shot["height"].get<int>());
        EXPECT_GT(png.distinctColours(), 3);
        if (!stillClickable(button)) {
            lastMiss = "the button was covered while the screenshot was taken: " + button.dump();
            continue;
        }
        const Json& rect = button["rect"];
        // Left of the middle, clear of a centred label and of rounded corners.
        const int x = static_cast<int>(rect[0].get<float>() + rect[2].get<float>() * 0.08f);
        const int y = static_cast<int>(rect[1].get<float>() + rect[3].get<float>() * 0.5f);
        const Rgba8 drawn = png.at(x, y);
        const Rgba8 wanted = toRgba8(glm::vec4(colour["value"][0], colour["value"][1], colour["value"][2], 1.0f));
        const auto near = [](int a, int b) { return std::abs(a - b) <= 40; };
        matched = near(drawn.r, wanted.r) && near(drawn.g, wanted.g) && near(drawn.b, wanted.b);
        lastMiss = "drawn " + std::to_string(drawn.r) + "," + std::to_string(drawn.g) + "," + std::to_string(drawn.b) +
                   " where the button is " + std::to_string(wanted.r) + "," + std::to_string(wanted.g) + "," +
                   std::to_string(wanted.b) + ": " + button.dump();
    }
    EXPECT_TRUE(matched) << lastMiss;

    EXPECT_EQ(ask({{"cmd", "quit"}})["ok"], true);
    EXPECT_EQ(game->wait(30s), 0) << readFile(log());
}

TEST_F(WindowAppTest, WithoutAnyWindowItPlaysHeadlessInstead) {
    std::vector<std::string> args{TINTOSS_BINARY, "--data-dir", dir_, "--quit-after", "1"};
    GameProcess game(args, log(), false, "no-such-driver");
    ASSERT_TRUE(game.started());
    // A video driver that does not exist: no window can open, whatever the machine has.
    EXPECT_EQ(game.wait(60s), 0) << readFile(log());
    const std::string out = readFile(log());
    EXPECT_NE(out.find("running headless"), std::string::npos) << out;
    EXPECT_EQ(out.find("driver: listening"), std::string::npos) << "no socket without a window";
}

TEST(QuitAfterFlagTest, TakesSecondsOfRealTime) {
    struct Case {
        std::vector<std::string> args;
        double quitAfter;  // -1: refused
    };
    const Case cases[] = {
        {{}, -1},  // not given: run until closed
        {{"--quit-after", "3"}, 3.0},
        {{"--quit-after", "0.5"}, 0.5},
        {{"--quit-after", "0"}, 0.0},
        {{"--quit-after"}, -1},
        {{"--quit-after", "-2"}, -1},
        {{"--quit-after", "soon"}, -1},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        CommandLine line;
        const auto error = CommandLine::Parse(c.args, line);
        const bool refused = c.quitAfter < 0.0 && !c.args.empty();
        EXPECT_EQ(error.has_value(), refused);
        if (refused) {
            EXPECT_NE(error->find("--quit-after"), std::string::npos) << *error;
        } else {
            EXPECT_DOUBLE_EQ(line.quitAfter, c.quitAfter);
        }
    }
}

}  // namespace
}  // namespace engine::testing
