/*
 * Runs a real Unix domain socket server and its clients inside one process, each test in a
 * temporary folder of its own. The server does its work when polled, so tests hand a pump function
 * to the client, which keeps the server moving while the client waits. The pump's handler records
 * each line it is given and either answers at once or leaves the answer for a later reply call.
 * The remaining tests cover the socket file's lifetime, what may already be at its path, and how
 * the path is chosen.
 */
#include "engine/render/driver_socket.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "tests/render/socket_client.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

class DriverSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/tintoss-socket-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = dir_ + "/tintoss.sock";
    }
    void TearDown() override {
        // The server goes first, so that it can remove its own socket file while the folder still
        // exists. The error_code overload below keeps a failed cleanup from throwing.
        server_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    DriverSocket& openServer() {
        std::string error;
        server_ = DriverSocket::open(path_, error);
        EXPECT_TRUE(server_) << error;
        return *server_;
    }

    // Echoes "re:" + line, except "later" lines, which are left for reply().
    std::function<void()> echoPump() {
        // The lambda captures the fixture and looks up server_ on each call, so it may be created
        // early but must not outlive the test.
        return [this] {
            server_->poll([this](DriverSocket::ClientId client, const std::string& line) -> std::optional<std::string> {
                seen_.push_back(line);
                // With a start position of 0, rfind can match only at the front, which makes this
                // a prefix test.
                if (line.rfind("later", 0) == 0) {
                    waitingClient_ = client;
                    return std::nullopt;
                }
                return "re:" + line;
            });
        };
    }

    std::string dir_;
    std::string path_;
    std::unique_ptr<DriverSocket> server_;
    std::vector<std::string> seen_;
    // Zero stands for no waiting client yet, and one test polls until this changes.
    DriverSocket::ClientId waitingClient_ = 0;
};

TEST_F(DriverSocketTest, AnswersLinesInOrderAcrossPartialWrites) {
    openServer();
    SocketClient client(path_);
    ASSERT_TRUE(client.connected());
    // The second line is cut in the middle, so the server has to keep "tw" until the rest arrives.
    client.send("one\ntw");
    auto pump = echoPump();
    EXPECT_EQ(client.receive(1, pump), std::vector<std::string>{"re:one"});
    // Completes "two" and then sends an empty line, a line of spaces and "three". Of these four
    // lines only two may reach the handler.
    client.send("o\r\n\n   \nthree\n");
    EXPECT_EQ(client.receive(2, pump), (std::vector<std::string>{"re:two", "re:three"}));
    EXPECT_EQ(seen_, (std::vector<std::string>{"one", "two", "three"})) << "blank lines are skipped, CR is trimmed";
}

TEST_F(DriverSocketTest, ClientsAreServedSeparately) {
    openServer();
    SocketClient a(path_);
    SocketClient b(path_);
    a.send("from-a\n");
    b.send("from-b\n");
    auto pump = echoPump();
    EXPECT_EQ(a.receive(1, pump), std::vector<std::string>{"re:from-a"});
    EXPECT_EQ(b.receive(1, pump), std::vector<std::string>{"re:from-b"});
    EXPECT_EQ(server_->clientCount(), 2u);
    a.close();
    b.receive(0, pump);
    // A hang-up is noticed only while polling and perhaps not on the first poll, so the loop
    // allows up to 50.
    for (int i = 0; i < 50 && server_->clientCount() != 1u; ++i) pump();
    EXPECT_EQ(server_->clientCount(), 1u) << "a client that hung up is dropped";
}

TEST_F(DriverSocketTest, LinesAfterALateAnswerWaitForIt) {
    openServer();
    SocketClient client(path_);
    SocketClient other(path_);
    client.send("later\nafter\n");
    other.send("meanwhile\n");
    auto pump = echoPump();
    EXPECT_EQ(other.receive(1, pump), std::vector<std::string>{"re:meanwhile"}) << "others are not held up";
    // Nothing can arrive here, so the short timeout is what ends the wait.
    EXPECT_TRUE(client.receive(1, pump, std::chrono::milliseconds(100)).empty());
    EXPECT_EQ(std::count(seen_.begin(), seen_.end(), "after"), 0) << "the next line waits for the late answer";

    // The late answer unblocks this client, and the polls inside receive then deliver the held
    // line "after".
    server_->reply(waitingClient_, "done-later");
    EXPECT_EQ(client.receive(2, pump), (std::vector<std::string>{"done-later", "re:after"}));
}

TEST_F(DriverSocketTest, AClientThatLeavesBeforeItsLateAnswerIsForgotten) {
    openServer();
    auto pump = echoPump();
    {
        SocketClient client(path_);
        client.send("later\n");
        // Polls until the handler has stored the client's id, so that the client leaves only after
        // its line was taken and is still unanswered.
        for (int i = 0; i < 20 && waitingClient_ == 0; ++i) pump();
    }
    for (int i = 0; i < 20; ++i) pump();
    server_->reply(waitingClient_, "nobody listens");  // must not crash or raise SIGPIPE
    for (int i = 0; i < 20; ++i) pump();
    EXPECT_EQ(server_->clientCount(), 0u);
}

TEST_F(DriverSocketTest, AnOverlongLineDisconnectsItsClient) {
    openServer();
    // The line has no newline, so it can end only by passing kMaxLine.
    SocketClient client(path_);
    // Sent from a thread: the socket's buffer fills long before the line ends.
    std::thread sender([&client] { client.send(std::string(DriverSocket::kMaxLine + 10, 'x')); });
    EXPECT_TRUE(client.closedByServer(echoPump()));
    // Joined only after the server has hung up, since until then the sender may be blocked on a
    // full buffer.
    sender.join();
    EXPECT_TRUE(seen_.empty());
}

TEST_F(DriverSocketTest, TheSocketIsOwnerOnlyAndGoesAwayWithTheServer) {
    openServer();
    struct stat info {};
    ASSERT_EQ(::stat(path_.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    server_.reset();
    EXPECT_FALSE(fs::exists(path_));
}

TEST_F(DriverSocketTest, WhatIsAlreadyAtThePathDecides) {
    // A socket file left by a run that crashed is replaced: bound, then closed without unlinking.
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address was zeroed and one byte is held back, so the copied path always ends in a
        // null.
        std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        ASSERT_TRUE(fs::exists(path_));
    }
    std::string error;
    // Nothing listens on the leftover file any more, which is how it differs from the live socket
    // tried next.
    auto replacing = DriverSocket::open(path_, error);
    EXPECT_TRUE(replacing) << error;

    // A live one belongs to another game.
    auto second = DriverSocket::open(path_, error);
    EXPECT_FALSE(second);
    EXPECT_NE(error.find("another game"), std::string::npos) << error;
    EXPECT_TRUE(SocketClient(path_).connected()) << "the live socket is left alone";
    // Closing the server removes its socket and frees the path for the ordinary file below.
    replacing.reset();

    // A file that is not a socket is never removed.
    std::ofstream(path_) << "keep me";
    EXPECT_FALSE(DriverSocket::open(path_, error));
    EXPECT_NE(error.find("not a socket"), std::string::npos) << error;
    EXPECT_TRUE(fs::exists(path_));

    // The name alone is 120 characters, more than the 108 bytes Linux gives sun_path.
    EXPECT_FALSE(DriverSocket::open(dir_ + "/" + std::string(120, 'p') + ".sock", error));
    EXPECT_NE(error.find("longer than"), std::string::npos) << error;
    EXPECT_FALSE(DriverSocket::open(dir_ + "/missing/folder/tintoss.sock", error));
    EXPECT_NE(error.find("cannot bind"), std::string::npos) << error;
}

TEST(DriverSocketPathTest, FollowsTheDataFolderThenTheRuntimeFolder) {
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // Copied at once, because the setenv calls below may overwrite the memory getenv points to.
    const std::string keep = saved ? saved : "";
    const std::string pid = std::to_string(::getpid());

    ::setenv("XDG_RUNTIME_DIR", "/run/user/1000", 1);
    // An explicit data folder wins. Otherwise the runtime folder is used, with the process id in
    // the name, and an empty runtime variable counts as unset and falls back to the default data
    // folder.
    EXPECT_EQ(driverSocketPath("/tmp/game", "/home/me/.local/share/tintoss"), "/tmp/game/tintoss.sock");
    EXPECT_EQ(driverSocketPath("", "/home/me/.local/share/tintoss"), "/run/user/1000/tintoss-" + pid + ".sock");
    ::setenv("XDG_RUNTIME_DIR", "", 1);
    EXPECT_EQ(driverSocketPath("", "/home/me/.local/share/tintoss"), "/home/me/.local/share/tintoss/tintoss.sock");

    // A variable that was not set is removed again rather than left empty, so later tests see the
    // environment they started with.
    if (saved) {
        ::setenv("XDG_RUNTIME_DIR", keep.c_str(), 1);
    } else {
        ::unsetenv("XDG_RUNTIME_DIR");
    }
}

}  // namespace
}  // namespace engine::testing
