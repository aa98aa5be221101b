#pragma once
// A local UNIX socket that carries JSON lines, for the automation driver of the windowed game.
// Non-blocking: poll() once a frame accepts clients, reads what arrived and sends what is
// waiting. Several clients may be connected; each gets its answers in the order it asked.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class DriverSocket {
public:
    using ClientId = std::uint64_t;
    // One complete line from a client. Return the answer line, or nothing to answer later
    // with reply() (the client's next lines wait until then).
    using LineHandler = std::function<std::optional<std::string>(ClientId client, const std::string& line)>;

    // Empty when the socket cannot be made; the reason is in `error`. The file is owner-only
    // and is removed again when the socket goes. A stale file of a finished run is replaced;
    // a live one is left alone.
    static std::unique_ptr<DriverSocket> open(const std::string& path, std::string& error);
    ~DriverSocket();
    DriverSocket(const DriverSocket&) = delete;
    DriverSocket& operator=(const DriverSocket&) = delete;

    const std::string& path() const { return path_; }

    void poll(const LineHandler& handle);
    // The late answer to the line a handler left open; ignored when the client has gone.
    void reply(ClientId client, const std::string& line);
    // Tries for at most `milliseconds` to send every answer still waiting (before quitting).
    void flush(int milliseconds);

    std::size_t clientCount() const { return clients_.size(); }

    // Longest accepted line; a client that sends more is disconnected.
    static constexpr std::size_t kMaxLine = 1 << 20;

private:
    struct Client {
        ClientId id = 0;
        int fd = -1;
        std::string in;
        std::string out;
        bool waiting = false;  // a line of this client is still being answered
        bool closing = false;  // send what is left, then close
    };

    DriverSocket(int fd, std::string path) : listenFd_(fd), path_(std::move(path)) {}
    void acceptClients();
    void readFrom(Client& c);
    void handleLines(Client& c, const LineHandler& handle);
    void writeTo(Client& c);
    void dropClosed();

    int listenFd_;
    std::string path_;
    std::vector<Client> clients_;
    ClientId nextId_ = 1;
};

// Where the windowed game listens: `dataDir`/tintoss.sock when a data folder was chosen on
// the command line, else $XDG_RUNTIME_DIR/tintoss-<pid>.sock, else the default data folder.
std::string driverSocketPath(const std::string& chosenDataDir, const std::string& defaultDataDir);

}  // namespace engine
