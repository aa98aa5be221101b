#pragma once
// A plain UNIX-socket client for tests of the window's driver socket.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace engine::testing {

class SocketClient {
public:
    explicit SocketClient(const std::string& path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        connected_ = ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~SocketClient() { close(); }
    SocketClient(const SocketClient&) = delete;
    SocketClient& operator=(const SocketClient&) = delete;

    bool connected() const { return connected_; }
    // Blocks until all is sent or the server has gone.
    void send(const std::string& text) const {
        for (std::size_t sent = 0; sent < text.size();) {
            const ssize_t n = ::send(fd_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
    }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    // Runs `pump` (one frame of the server side) until `count` lines have come or the time is up.
    std::vector<std::string> receive(std::size_t count, const std::function<void()>& pump,
                                     std::chrono::milliseconds patience = std::chrono::milliseconds(3000)) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (lines_.size() < count && std::chrono::steady_clock::now() < deadline) {
            pump();
            readAvailable();
            if (lines_.size() < count) ::usleep(1000);
        }
        std::vector<std::string> out;
        const std::size_t n = std::min(count, lines_.size());
        out.assign(lines_.begin(), lines_.begin() + static_cast<long>(n));
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(n));
        return out;
    }

    // True when the server closed the connection (after reading what was left).
    bool closedByServer(const std::function<void()>& pump) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(2000);
        while (std::chrono::steady_clock::now() < deadline) {
            pump();
            if (readAvailable()) return true;
            ::usleep(1000);
        }
        return false;
    }

private:
    // Reads without blocking; true at end of stream.
    bool readAvailable() {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n == 0) return true;
            if (n < 0) return errno != EAGAIN && errno != EWOULDBLOCK;  // a reset ends it too
            partial_.append(buffer, static_cast<std::size_t>(n));
            for (std::size_t end; (end = partial_.find('\n')) != std::string::npos;) {
                lines_.push_back(partial_.substr(0, end));
                partial_.erase(0, end + 1);
            }
        }
    }

    int fd_ = -1;
    bool connected_ = false;
    std::string partial_;
    std::vector<std::string> lines_;
};

}  // namespace engine::testing
