// No line on the driver ends the game: bad bytes, huge numbers, deep nesting, wrong types,
// values outside an enum or an int, and steps too long to wait for all get an error answer.
#include <gtest/gtest.h>

#include <string>

#include "engine/automation/driver.h"
#include "engine/json/outside_json.h"
#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"

using namespace engine;

namespace {

enum class Light { Red, Amber, Green };
// The gap between 0 and 5 is deliberate test data: a check against the lowest and highest value
// alone would let 3 through.
enum Mode { Idle = 0, Busy = 5 };

// These are registered by address and live as long as the process, so a value set by one test is
// still there in the next one run in the same process.
Light s_light = Light::Red;
Mode s_mode = Idle;
unsigned char s_small = 0;

class Lamp : public Component {
    TT_COMPONENT(Lamp)
public:
    Light light = Light::Red;
    float brightness = 1.0f;
    void Switch(Light l) { light = l; }
    // The strings are the names that requests must use; the member pointers give the driver the
    // types against which it checks incoming values.
    static void reflect(Reflector<Lamp>& r) {
        r.field("light", &Lamp::light).field("brightness", &Lamp::brightness).method("Switch", &Lamp::Switch);
    }
};

class DriverRobustnessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs before each test, so one process may register the same name several times. The
        // lambda hands out pointers to static variables, which stay valid after the fixture is
        // gone.
        StaticRegistry::instance().add("Signals", [](StaticReflector& r) {
            r.field("light", &s_light).field("mode", &s_mode).field("small", &s_small);
        });
        engine.world().CreateObject("Lamp")->AddComponent<Lamp>();
    }
    // Json::parse throws on malformed text, so an answer that is not JSON fails the test even if
    // nothing looks at its content.
    Json ask(const std::string& line) {
        const std::string answer = driver().HandleLine(line);
        return Json::parse(answer);  // must always be valid JSON
    }
    AutomationDriver& driver() { return *engine.module<AutomationDriver>(); }
    Engine engine;
};

// Depth 2 with square brackets gives [[1]]. Building the text by repetition makes it cheap to go
// tens of thousands of levels deep.
std::string nested(char open, char close, int depth, const std::string& inner = "1") {
    return std::string(depth, open) + inner + std::string(depth, close);
}

TEST_F(DriverRobustnessTest, AnyBytesGetAnErrorAnswer) {
    // Covers different layers: 0xff never occurs in UTF-8, 0xc3 must be followed by a continuation
    // byte and 0x28 is none, 1e400 does not fit a double, the nested values aim at recursion, and
    // the last line is one byte over the length limit.
    const std::string lines[] = {
        "\xff",
        "{\"cmd\":\"help\",\"x\":\"\xc3\x28\"}",
        "{\"cmd\":\"\xff\"}",
        R"({"cmd":"time","x":1e400})",
        R"({"cmd":"time","x":-1e400})",
        "{\"cmd\":\"call\",\"component\":\"Lamp\",\"method\":\"Switch\",\"args\":" + nested('[', ']', 20000) + "}",
        "{\"cmd\":\"ads_profile\",\"profile\":" + nested('{', '}', 5000, "") + "}",
        std::string(AutomationDriver::kLineBytesMax + 1, ' '),
    };
    for (const std::string& line : lines) {
        // Only the start of a line goes into the trace, because some of them are tens of thousands
        // of bytes long.
        SCOPED_TRACE(line.substr(0, 60));
        const Json a = ask(line);
        EXPECT_EQ(a["ok"], false);
        EXPECT_LT(a["error"].get<std::string>().size(), 1000u) << "the answer echoes at most a clipped part";
    }
    // Asked of the same driver after all the bad lines, so none of them may leave it stuck.
    EXPECT_EQ(ask(R"({"cmd":"help"})")["ok"], true) << "the driver goes on";
}

TEST_F(DriverRobustnessTest, NestingUpToTheBoundStillParses) {
    EXPECT_TRUE(ParseOutsideJson(nested('[', ']', kOutsideJsonDepthMax)).ok());
    // The bound is inclusive: the maximum depth parses and one level more does not.
    EXPECT_FALSE(ParseOutsideJson(nested('[', ']', kOutsideJsonDepthMax + 1)).ok());
    // With a limit of 2 the real depth is only 1. The escaped quote must not end the string, or
    // the brackets after it would be counted.
    EXPECT_TRUE(ParseOutsideJson(R"({"text":"[[[[[[[[ not nesting \" [[["})", 2).ok()) << "brackets in strings";
}

TEST_F(DriverRobustnessTest, OneStepIsCapped) {
    struct Case {
        const char* line;
        bool ok;
    };
    // Short steps in frames and in seconds are accepted at either end of the table, so a driver
    // that refused all steps would fail too. The text "3" is refused and not converted to a
    // number.
    const Case cases[] = {
        {R"({"cmd":"step","frames":3})", true},
        {R"({"cmd":"step","frames":10000000})", false},
        {R"({"cmd":"step","frames":"3"})", false},
        {R"({"cmd":"step","frames":1e300})", false},
        {R"({"cmd":"step","seconds":100000})", false},
        {R"({"cmd":"step","seconds":"soon"})", false},
        {R"({"cmd":"step","seconds":0.1})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const Json a = ask(c.line);
        EXPECT_EQ(a["ok"], c.ok) << a.dump();
    }
}

TEST_F(DriverRobustnessTest, EnumsAndIntsRefuseValuesOutsideTheirRange) {
    struct Case {
        std::string line;
        bool ok;
    };
    // Many of these would turn into harmless-looking values if they were simply cast: 300 becomes
    // 44 in an unsigned char, 4294967296 is 2^32 and becomes 0 in 32 bits, and 1e300 is beyond the
    // range of a float. For the enums, 3 is one past Green, and for Mode it falls between the two
    // named values.
    const Case cases[] = {
        {R"({"cmd":"static_set","name":"Signals.light","value":2})", true},
        {R"({"cmd":"static_set","name":"Signals.light","value":3})", false},
        {R"({"cmd":"static_set","name":"Signals.light","value":-1})", false},
        {R"({"cmd":"static_set","name":"Signals.mode","value":5})", true},
        {R"({"cmd":"static_set","name":"Signals.mode","value":3})", false},
        {R"({"cmd":"static_set","name":"Signals.mode","value":16})", false},
        {R"({"cmd":"static_set","name":"Signals.small","value":300})", false},
        {R"({"cmd":"static_set","name":"Signals.small","value":18446744073709551615})", false},
        {R"({"cmd":"call","component":"Lamp","method":"Switch","args":[99]})", false},
        {R"({"cmd":"call","component":"Lamp","method":"Switch","args":[1]})", true},
        {R"({"cmd":"set","component":"Lamp","field":"brightness","value":1e300})", false},
        {R"({"cmd":"prefs_set","key":"n","value":4294967296})", false},
        {R"({"cmd":"prefs_set","key":"n","value":1e300,"type":"float"})", false},
        {R"({"cmd":"prefs_set","key":"n","value":7})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const Json a = ask(c.line);
        EXPECT_EQ(a["ok"], c.ok) << a.dump();
    }
    EXPECT_EQ(s_light, Light::Red == s_light ? Light::Red : Light::Green) << "never an unnamed value";
    // The accepted 5 came before the refused 3 and 16, so finding Busy shows that a refused write
    // leaves the old value in place.
    EXPECT_EQ(s_mode, Busy);
}

TEST_F(DriverRobustnessTest, UntrustedTextReachesTheLogClipped) {
    const std::string huge(100000, 'x');
    // The limit applies to the text that is kept; the result may be up to three bytes longer.
    EXPECT_LE(ShownText(huge).size(), kShownTextMax + 3);
    EXPECT_LE(ShownJson(Json::parse("[\"" + huge + "\"]")).size(), kShownTextMax + 3);
    const std::string shown = ShownText("a\xff\x01z");
    EXPECT_EQ(shown.find('\x01'), std::string::npos);
    // dump() throws on a string that is not valid UTF-8, so the 0xff byte must have been replaced
    // or removed as well.
    EXPECT_NO_THROW(Json(shown).dump());
}

}  // namespace
