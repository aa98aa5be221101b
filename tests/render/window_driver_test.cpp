/*
 * Talks to a WindowDriver as an outside program would: JSON requests go out as lines over a
 * socket, and the tests check both what is answered and when. The tests themselves play the window
 * loop, handing requests over with poll(), advancing the engine with Frame() and reporting each
 * frame with frameDone(). Requests that depend on frames must stay unanswered until enough of them
 * have run, while bad requests are refused during polling alone. The last test asks an engine that
 * has no window driver.
 */
#include "engine/render/window_driver.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/automation/driver.h"
#include "engine/input/input_module.h"
#include "engine/runtime/engine.h"
#include "tests/render/socket_client.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class WindowDriverTest : public ::testing::Test {
protected:
    // Each test gets a fresh directory, so socket paths from different tests or parallel runs
    // can't collide. The driver must be started before the client, which connects to the driver's
    // path.
    void SetUp() override {
        // mkdtemp writes the generated name over the X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/tintoss-wdriver-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        driver_ = WindowDriver::start(engine_, dir_ + "/tintoss.sock");
        ASSERT_TRUE(driver_);
        client_ = std::make_unique<SocketClient>(driver_->path());
        ASSERT_TRUE(client_->connected());
    }
    // The client goes first, then the driver. This also runs after a failed ASSERT in SetUp, when
    // either pointer may still be null. The error_code overload keeps a failed removal from
    // throwing.
    void TearDown() override {
        client_.reset();
        driver_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // What the window loop does around one engine frame.
    void frame(double seconds = 1.0 / 60.0) {
        // Requests are taken in before the engine frame so that this frame can already act on
        // them, and frameDone() comes after it so that steps count only completed frames.
        driver_->poll();
        engine_.Frame(seconds);
        driver_->frameDone();
    }

    // Only for requests that are answered without a frame: while this waits the driver is polled,
    // but the engine stands still. The newline ends the request.
    Json ask(const std::string& line) {
        client_->send(line + "\n");
        return answer();
    }
    // Polls the driver while waiting, as nothing else in the test does it. Gives a null Json if no
    // line arrives within the given patience.
    Json answer(std::chrono::milliseconds patience = 2000ms) {
        auto lines = client_->receive(1, [this] { driver_->poll(); }, patience);
        return lines.empty() ? Json() : Json::parse(lines.front());
    }
    // Keeps polling for 30 ms of real time, so silence means the driver is holding the answer back
    // and not that it never saw the request. Each successful check costs that wait.
    bool nothingYet() { return client_->receive(1, [this] { driver_->poll(); }, 30ms).empty(); }

    // Declared before driver_, so it is destroyed after it even if TearDown did not reset the
    // driver that was started on this engine.
    Engine engine_;
    std::string dir_;
    std::unique_ptr<WindowDriver> driver_;
    std::unique_ptr<SocketClient> client_;
};

TEST_F(WindowDriverTest, StepWaitsForFramesOfTheRunningLoop) {
    struct Case {
        const char* request;
        // Frames of 0.2 s that must run before the answer may arrive; 0 means polling alone has to
        // bring it.
        int framesBeforeAnswer;
    };
    const Case cases[] = {
        {R"({"cmd":"step","frames":3})", 3},
        {R"({"cmd":"step"})", 1},
        {R"({"cmd":"step","frames":0})", 0},
        {R"({"cmd":"step","seconds":0.5})", 3},  // frames of 0.2 s: 0.6 s is the first at or past 0.5
        {R"({"cmd":"step","seconds":0})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        // The cases share one engine whose clock keeps running, so each is measured from its own
        // start: the first case ends at frame 3, and the second, a single step, is expected to
        // answer with frame 4.
        const long long startFrame = engine_.clock().frameCount();
        const double startReal = engine_.clock().realtimeSinceStartup();
        client_->send(std::string(c.request) + "\n");
        for (int i = 0; i < c.framesBeforeAnswer; ++i) {
            // Checked before every frame, so an answer that comes even one frame early is caught.
            // The first check also delivers the request to the driver.
            EXPECT_TRUE(nothingYet()) << "answered after " << i << " frames";
            frame(0.2);
        }
        const Json a = answer();
        ASSERT_TRUE(a.is_object());
        EXPECT_EQ(a["ok"], true);
        EXPECT_EQ(a["frame"], startFrame + c.framesBeforeAnswer);
        // Summed frame times are not exact in binary, hence the tolerance: three frames should
        // give 0.6 s.
        EXPECT_NEAR(a["realtime"].get<double>() - startReal, 0.2 * c.framesBeforeAnswer, 1e-9);
    }
}

// ask() runs no frame, so getting an answer at all shows that the refusal does not wait for one.
// The counts cover a negative, a fraction, a text and a number above the upper limit.
TEST_F(WindowDriverTest, StepRefusesBadCountsAtOnce) {
    for (const char* request : {R"({"cmd":"step","frames":-1})", R"({"cmd":"step","frames":1.5})",
                                R"({"cmd":"step","frames":"2"})", R"({"cmd":"step","frames":20000000})",
                                R"({"cmd":"step","seconds":-1})", R"({"cmd":"step","seconds":"soon"})"}) {
        SCOPED_TRACE(request);
        const Json a = ask(request);
        EXPECT_EQ(a["ok"], false);
        EXPECT_NE(a["error"].get<std::string>().find("must be"), std::string::npos) << a.dump();
    }
}

TEST_F(WindowDriverTest, OtherCommandsGoToTheDriverAndLaterLinesKeepTheirPlace) {
    EXPECT_EQ(ask(R"({"cmd":"time"})")["ok"], true);
    EXPECT_NE(ask("not json")["error"].get<std::string>().find("malformed JSON"), std::string::npos);

    // Both lines arrive in one send. The time request must wait behind the unfinished step, so
    // after the first of the two frames neither may be answered.
    client_->send(R"({"cmd":"step","frames":2})" "\n" R"({"cmd":"time"})" "\n");
    frame();
    EXPECT_TRUE(nothingYet());
    frame();
    const Json step = answer();
    const Json time = answer();
    // Absolute numbers work here because no frame has run before the step. A time request answered
    // too early would report frame 0.
    EXPECT_EQ(step["frame"], 2);
    EXPECT_EQ(time["frame"], 2) << "the time request was answered after the step, not before";
}

TEST_F(WindowDriverTest, ScreenshotIsWrittenWithTheNextDrawnFrame) {
    // A request without a file is refused at once and must not leave a capture pending.
    EXPECT_NE(ask(R"({"cmd":"screenshot"})")["error"].get<std::string>().find("\"file\""), std::string::npos);
    EXPECT_FALSE(driver_->screenshotWanted());

    client_->send(R"({"cmd":"screenshot","file":"a.png"})" "\n");
    driver_->poll();
    EXPECT_TRUE(driver_->screenshotWanted());
    EXPECT_TRUE(nothingYet());

    std::vector<std::string> written;
    // Stands in for the real capture, so no GL is needed. The callback gets the requested path,
    // fills in the size and returns an error text, which is empty on success; the size must come
    // back in the answer.
    driver_->frameDrawn([&](const std::string& path, int& w, int& h) {
        written.push_back(path);
        w = 54;
        h = 96;
        return std::string();
    });
    EXPECT_EQ(written, std::vector<std::string>{"a.png"});
    const Json ok = answer();
    EXPECT_EQ(ok["ok"], true);
    EXPECT_EQ(ok["file"], "a.png");
    EXPECT_EQ(ok["width"], 54);
    EXPECT_EQ(ok["height"], 96);
    EXPECT_FALSE(driver_->screenshotWanted());

    client_->send(R"({"cmd":"screenshot","file":"/nowhere/b.png"})" "\n");
    driver_->poll();
    // A text returned by the callback has to reach the client unchanged as the error.
    driver_->frameDrawn([](const std::string& path, int&, int&) { return "cannot write " + path; });
    const Json failed = answer();
    EXPECT_EQ(failed["ok"], false);
    EXPECT_EQ(failed["error"], "cannot write /nowhere/b.png");
}

TEST_F(WindowDriverTest, ClosingAnswersWhatStillWaits) {
    client_->send(R"({"cmd":"step","frames":100})" "\n" R"({"cmd":"help"})" "\n");
    // The step has to be taken in before shutDown(). No frame ever runs, so the answer can only
    // come from closing. answer() goes on polling afterwards, so poll() must still work on a
    // driver that has been shut down.
    driver_->poll();
    driver_->shutDown();
    const Json a = answer();
    EXPECT_EQ(a["ok"], false);
    EXPECT_EQ(a["error"], "the game is closing");
}

TEST_F(WindowDriverTest, PointerEventsArePlayedByTheNextFrame) {
    InputModule& input = *InputModule::of(engine_);
    // Without a "step" field the answer waits until a frame has played the event, so the held
    // state and position it reports already include it.
    client_->send(R"({"cmd":"pointer","action":"down","x":100,"y":200})" "\n");
    driver_->poll();
    EXPECT_FALSE(input.GetMouseButton(0)) << "queued, not yet played";
    EXPECT_TRUE(nothingYet());
    frame();
    Json a = answer();
    EXPECT_EQ(a["ok"], true);
    EXPECT_EQ(a["held"], true);
    EXPECT_EQ(a["position"], Json::array({100.0, 200.0}));

    // Without a step the answer comes at once, before the event is played.
    a = ask(R"({"cmd":"pointer","action":"up","x":110,"y":210,"step":false})");
    // Still held, because the release is only queued; the frame below plays it.
    EXPECT_EQ(a["held"], true);
    frame();
    EXPECT_FALSE(input.GetMouseButton(0));

    // An unknown action, a coordinate given as text and a missing y.
    for (const char* bad : {R"({"cmd":"pointer","action":"tap","x":1,"y":1})", R"({"cmd":"pointer","action":"down","x":"1","y":1})",
                            R"({"cmd":"pointer","action":"down","x":1})"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(ask(bad)["ok"], false);
    }
}

TEST_F(WindowDriverTest, ASwipeTakesItsTimeInRealFrames) {
    InputModule& input = *InputModule::of(engine_);
    client_->send(R"({"cmd":"swipe","from":[500,300],"to":[500,900],"seconds":0.1})" "\n");
    driver_->poll();
    std::vector<glm::vec2> seen;
    bool lifted = false;
    // At most 20 frames, 0.6 s of engine time, so a swipe that never lifts fails the checks below
    // instead of hanging the test.
    for (int i = 0; i < 20 && !lifted; ++i) {
        // Unlike frame(), this polls last. The request was already taken in above, and the button
        // state is read straight after the frame that produced it.
        engine_.Frame(0.03);
        driver_->frameDone();
        if (input.GetMouseButton(0)) seen.push_back(input.position());
        lifted = input.GetMouseButtonUp(0);
        driver_->poll();
    }
    const Json a = answer();
    EXPECT_EQ(a["ok"], true) << a.dump();
    EXPECT_GE(a["seconds"].get<double>(), 0.1);
    // With frames of 0.03 s the first time at or past 0.1 is 0.12; lifting one frame later gives
    // 0.15, inside the limit of 0.16.
    EXPECT_LE(a["seconds"].get<double>(), 0.1 + 2 * 0.03 + 1e-9) << "lifted in the frame after the time is up";
    ASSERT_GE(seen.size(), 3u) << "pressed over several frames, not in one go";
    EXPECT_EQ(seen.front(), glm::vec2(500.0f, 300.0f));
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i].y, seen[i - 1].y) << "the finger moves up each frame";
    EXPECT_EQ(input.position(), glm::vec2(500.0f, 900.0f)) << "lifted where the swipe ends";

}

TEST_F(WindowDriverTest, OneSwipeAtATimeWithSoundArguments) {
    // A missing start, a start with one coordinate, a duration above the limit and a missing
    // duration.
    for (const char* bad : {R"({"cmd":"swipe","to":[0,10],"seconds":1})", R"({"cmd":"swipe","from":[0],"to":[0,10],"seconds":1})",
                            R"({"cmd":"swipe","from":[0,0],"to":[0,10],"seconds":61})",
                            R"({"cmd":"swipe","from":[0,0],"to":[0,10]})"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(ask(bad)["ok"], false);
    }
    client_->send(R"({"cmd":"swipe","from":[0,0],"to":[0,10],"seconds":1})" "\n");
    driver_->poll();
    // A second connection is needed because later lines on the first could wait behind the
    // unfinished swipe, as they do behind a step. No frame runs, so the first swipe is certain to
    // be still in progress.
    SocketClient other(driver_->path());
    other.send(R"({"cmd":"swipe","from":[5,5],"to":[5,50],"seconds":1})" "\n");
    const auto lines = other.receive(1, [this] { driver_->poll(); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(Json::parse(lines[0])["error"].get<std::string>().find("already under way"), std::string::npos);
}

TEST_F(WindowDriverTest, WrongTypedFieldsAndBadBytesAreAnsweredAndTheGameGoesOn) {
    // Besides wrong types, these are a number too large for a double, a byte that is not valid
    // UTF-8 and 300 brackets that are never closed. All go over one connection, which must still
    // serve the scene request at the end.
    for (const std::string& request :
         {std::string(R"({"cmd":"pointer","action":5,"x":1,"y":1})"), std::string(R"({"cmd":"pointer","action":"down","x":1,"y":1,"step":"no"})"),
          std::string(R"({"cmd":"swipe","from":[1,"a"],"to":[2,2],"seconds":1})"), std::string("{\"cmd\":\"step\",\"x\":1e400}"),
          std::string("\xff"), std::string(300, '[')}) {
        SCOPED_TRACE(request);
        const Json a = ask(request);
        EXPECT_EQ(a["ok"], false) << a.dump();
    }
    EXPECT_EQ(ask(R"({"cmd":"scene"})")["ok"], true);
}

// Goes straight to the engine's AutomationDriver module, with no socket and no WindowDriver that
// could take the command over.
TEST(HeadlessScreenshotTest, WithoutAWindowThereIsNothingToCapture) {
    Engine engine;
    const Json a = engine.module<AutomationDriver>()->Handle({{"cmd", "screenshot"}, {"file", "x.png"}});
    EXPECT_EQ(a["ok"], false);
    EXPECT_EQ(a["error"], "no window");
}

}  // namespace
}  // namespace engine::testing
