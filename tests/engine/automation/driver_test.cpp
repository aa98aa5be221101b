/*
 * Checks the automation driver's protocol of one JSON request and one JSON answer per line, first
 * in process and then through the real binary. The fixture gives each test a fresh Engine with a
 * small object tree, sends lines to its driver and compares the answers with the state behind
 * them. The binary tests start the game through a shell: one feeds it a script of requests, the
 * other looks only at exit codes.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/automation/driver.h"
#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/object/world.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "tests/support/game_binary.h"
#include "tests/support/scratch_folder.h"

using namespace engine;

namespace {

// Static, so it keeps the 8 written below for later tests in the same process; no test may count
// on finding 3.
int s_counter = 3;

class Gauge : public Component {
    TT_COMPONENT(Gauge)
public:
    int ballsleft = 4;
    std::string label = "x";
    void reduceBalls() { --ballsleft; }
    void Rename(std::string s) { label = std::move(s); }
    // Requests address members by these strings, so renaming a C++ member leaves the protocol as
    // it is, while changing a string breaks the scripts that use it.
    static void reflect(Reflector<Gauge>& r) {
        r.field("ballsleft", &Gauge::ballsleft)
            .field("label", &Gauge::label)
            .method("reduceBalls", &Gauge::reduceBalls)
            .method("Rename", &Gauge::Rename);
    }
};

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        StaticRegistry::instance().add("Counter", [](StaticReflector& r) { r.field("value", &s_counter); });
        // The parent gives the component's object the path Level/Gauge, which requests and the
        // find answer use.
        GameObject* o = engine.world().CreateObject("Level");
        engine.world().CreateObject("Gauge", o)->AddComponent<Gauge>();
    }
    // The answer goes through the parser, so malformed output throws and fails the test.
    Json ask(const std::string& line) { return Json::parse(driver().HandleLine(line)); }
    AutomationDriver& driver() { return *engine.module<AutomationDriver>(); }
    Engine engine;
};

TEST_F(DriverTest, ReadsWritesAndCallsReflectedMembers) {
    EXPECT_EQ(ask(R"({"cmd":"get","component":"Gauge","field":"ballsleft"})")["value"], 4);
    // Names the object by path, while the other requests give only the component; both forms must
    // reach the same Gauge, whose count goes from 4 to 3.
    ask(R"({"cmd":"call","object":"Level/Gauge","component":"Gauge","method":"reduceBalls"})");
    EXPECT_EQ(ask(R"({"cmd":"get","component":"Gauge","field":"ballsleft"})")["value"], 3);
    ask(R"({"cmd":"call","component":"Gauge","method":"Rename","args":["hud"]})");
    EXPECT_EQ(ask(R"({"cmd":"set","component":"Gauge","field":"ballsleft","value":9})")["value"], 9);
    EXPECT_EQ(ask(R"({"cmd":"get","component":"Gauge","field":"label"})")["value"], "hud");
    EXPECT_EQ(ask(R"({"cmd":"static_set","name":"Counter.value","value":8})")["value"], 8);
    // Reads the variable itself, so an answer that merely echoed the request would not be enough.
    EXPECT_EQ(s_counter, 8);
}

TEST_F(DriverTest, BadRequestsAreAnsweredWithErrorsAndTheDriverGoesOn) {
    // Runs from text that is no JSON, through JSON that is no request, to good requests with a
    // wrong name, type or argument count. Each must come back as an answer with a reason, not as
    // an exception.
    const char* bad[] = {
        "not json",
        R"([1,2])",
        R"({"nocmd":1})",
        R"({"cmd":"fly"})",
        R"({"cmd":"get","component":"Gauge","field":"nope"})",
        R"({"cmd":"set","component":"Gauge","field":"ballsleft","value":"many"})",
        R"({"cmd":"call","component":"Gauge","method":"Rename","args":[]})",
        R"({"cmd":"get","object":"No/Such","component":"Gauge","field":"ballsleft"})",
        R"({"cmd":"static_get","name":"Nobody.value"})",
        R"({"cmd":"step","frames":-3})",
        R"({"cmd":"prefs_set","key":"k","value":[1]})",
    };
    for (const char* line : bad) {
        const Json a = ask(line);
        EXPECT_FALSE(a["ok"].get<bool>()) << line;
        EXPECT_FALSE(a["error"].get<std::string>().empty()) << line;
    }
    EXPECT_TRUE(ask(R"({"cmd":"scene"})")["ok"].get<bool>());
}

TEST_F(DriverTest, StepsFindsAndEditsPrefs) {
    // The engine is new, so its frame number equals the frames stepped: one second at 60 frames
    // per second ends on frame 60.
    const Json s = ask(R"({"cmd":"step","seconds":1})");
    EXPECT_EQ(s["frame"], 60);
    const Json f = ask(R"({"cmd":"find","component":"Gauge"})");
    ASSERT_EQ(f["objects"].size(), 1u);
    EXPECT_EQ(f["objects"][0]["path"], "Level/Gauge");
    ask(R"({"cmd":"prefs_set","key":"TotalScoreCounter","value":300})");
    // The JSON number 2 looks like an integer, so the type has to be given for the value to be
    // stored as a float.
    ask(R"({"cmd":"prefs_set","key":"speed","value":2,"type":"float"})");
    EXPECT_EQ(engine.prefs().GetInt("TotalScoreCounter"), 300);
    EXPECT_FLOAT_EQ(engine.prefs().GetFloat("speed"), 2.0f);
    EXPECT_EQ(ask(R"({"cmd":"prefs_dump"})")["prefs"]["TotalScoreCounter"], 300);
    ask(R"({"cmd":"prefs_delete","key":"speed"})");
    // Asking for a deleted key is still answered; its absence is reported in the exists field.
    EXPECT_FALSE(ask(R"({"cmd":"prefs_get","key":"speed"})")["exists"].get<bool>());
}

// The real binary, spoken to through a pipe.
TEST(DriverBinaryTest, AnswersOverStdinAndStdout) {
    const ScratchFolder scratch("driver");
    // Gives the child a data folder inside the scratch folder, so prefs_set in the script does not
    // write to a player's own data.
    const std::string dir = scratch.path() + "/data";
    const std::string script = scratch.path() + "/requests.in";
    {
        FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("{\"cmd\":\"scene\"}\n{\"cmd\":\"step\",\"frames\":10}\nbroken\n"
                   "{\"cmd\":\"prefs_set\",\"key\":\"x\",\"value\":1}\n{\"cmd\":\"quit\"}\n",
                   f);
        // Closing flushes the buffered text. The child reads the script by its path, so it has to
        // be on disk before the command starts.
        std::fclose(f);
    }
    const std::string cmd = std::string(TINTOSS_BINARY) + " --headless --automation --data-dir " + dir + " < " +
                            script + " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    // Each line on stdout is parsed, so a log line printed there would throw; stderr is discarded
    // by the command.
    std::vector<Json> answers;
    // fgets stops when the buffer is full, so an answer must stay under 65535 bytes to arrive in
    // one piece.
    char buf[65536];
    while (std::fgets(buf, sizeof buf, p)) answers.push_back(Json::parse(buf));
    EXPECT_EQ(::pclose(p), 0);
    // Five requests and five answers: the broken line and quit are answered too, which keeps the
    // indexes below in step with the script.
    ASSERT_EQ(answers.size(), 5u);
    EXPECT_EQ(answers[0]["name"], "1-Splash");
    EXPECT_EQ(answers[1]["frame"], 10);
    EXPECT_FALSE(answers[2]["ok"].get<bool>());
    EXPECT_TRUE(answers[3]["ok"].get<bool>());
}

TEST(CommandLineBinaryTest, BadFlagsPrintUsageAndExitTwo) {
    const char* cases[] = {"--bogus", "--seed", "--seed abc", "--fps 0", "--device /nonexistent/profile.json"};
    for (const char* args : cases) {
        const std::string cmd = std::string(TINTOSS_BINARY) + " --headless " + args + " >/dev/null 2>&1";
        // The status is in wait format and must be unpacked. A crash shows up as a signal, or as a
        // shell exit code above 128, so it cannot be taken for the usage error 2.
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << args;
        EXPECT_EQ(WEXITSTATUS(status), 2) << args;
    }
}

}  // namespace
