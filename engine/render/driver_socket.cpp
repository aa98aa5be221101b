/*
 * Serves newline-separated requests from local clients over a non-blocking UNIX stream socket.
 * open() claims the path, binds and listens; after that a poll() call accepts newcomers and then,
 * client by client, reads into `in`, hands complete lines to the handler and sends from `out`. A
 * handler that gives no answer leaves the client `waiting`, which holds back its later lines until
 * reply() clears the flag. Serving a client only marks it as `closing`; dropClosed() closes and
 * erases it at the end of poll() or flush().
 */
#include "engine/render/driver_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "engine/log/log.h"

namespace engine {
namespace {

std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

bool fillAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The terminating zero must fit as well, so a path that fills the array exactly is refused. On
    // Linux the array has 108 bytes, which leaves 107 characters.
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Someone answers on the socket file: another game is running there.
bool someoneListens(const sockaddr_un& address) {
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) return false;
    const bool live = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return live;
}

// Clears the way for our socket file; an error text when something must not be replaced.
std::string clearStaleFile(const std::string& path, const sockaddr_un& address) {
    struct stat info {};
    // lstat() judges a symbolic link itself, not its target, so a link to a socket is refused
    // below. A failure here counts as nothing in the way; bind() reports what is wrong with the
    // path, if anything.
    if (::lstat(path.c_str(), &info) != 0) return {};
    if (!S_ISSOCK(info.st_mode)) return path + " exists and is not a socket; not replacing it";
    if (someoneListens(address)) return "another game already serves the driver on " + path;
    if (::unlink(path.c_str()) != 0) return systemError("cannot remove the stale socket " + path);
    return {};
}

// Binds with owner-only permissions from the first moment, so no one else can connect in between.
bool bindOwnerOnly(int fd, const sockaddr_un& address) {
    // The mask 0177 leaves the new file at most read and write for its owner. It applies to the
    // whole process, so it is put back right after bind().
    const mode_t previous = ::umask(0177);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::umask(previous);
    return bound;
}

}  // namespace

std::unique_ptr<DriverSocket> DriverSocket::open(const std::string& path, std::string& error) {
    sockaddr_un address{};
    if (!fillAddress(path, address)) {
        error = "socket path is empty or longer than " + std::to_string(sizeof address.sun_path - 1) +
                " characters: " + path;
        return nullptr;
    }
    // This must come before bind(), which fails when the file already exists. The assignment also
    // empties the caller's error text when the way is clear.
    if (error = clearStaleFile(path, address); !error.empty()) return nullptr;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = systemError("cannot make a socket");
        return nullptr;
    }
    if (!bindOwnerOnly(fd, address)) {
        // The text is built before close(), which may overwrite errno.
        error = systemError("cannot bind the socket " + path);
        ::close(fd);
        return nullptr;
    }
    ::chmod(path.c_str(), 0600);
    // From here on the socket file exists, so a failure has to unlink it as well as close the
    // descriptor.
    if (::listen(fd, 8) != 0) {
        error = systemError("cannot listen on " + path);
        ::close(fd);
        ::unlink(path.c_str());
        return nullptr;
    }
    return std::unique_ptr<DriverSocket>(new DriverSocket(fd, path));
}

// Unsent answers are discarded here; call flush() first if they should still go out.
DriverSocket::~DriverSocket() {
    for (auto& c : clients_) ::close(c.fd);
    ::close(listenFd_);
    ::unlink(path_.c_str());
}

// Reading, handling and writing in this order lets a request that is answered at once get its
// answer in the same call. A handler that returns nothing must leave its reply() until after it
// has returned, because `waiting` is set only then.
void DriverSocket::poll(const LineHandler& handle) {
    acceptClients();
    for (auto& c : clients_) {
        readFrom(c);
        handleLines(c, handle);
        writeTo(c);
    }
    dropClosed();
}

void DriverSocket::reply(ClientId client, const std::string& line) {
    // The client is looked up by id because clients_ may have grown or shrunk since the line came
    // in.
    auto it = std::find_if(clients_.begin(), clients_.end(), [client](const Client& c) { return c.id == client; });
    if (it == clients_.end()) return;
    it->out += line;
    it->out += '\n';
    // Lines already buffered behind the open one are taken up by the next poll().
    it->waiting = false;
    writeTo(*it);
}

// Each round tries to send, then sleeps in ::poll() until a socket can take more or the time is
// up. Sending comes before the time check, so even 0 milliseconds gives each client one attempt.
void DriverSocket::flush(int milliseconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        std::vector<pollfd> pending;
        for (auto& c : clients_) {
            writeTo(c);
            if (!c.out.empty() && !c.closing) pending.push_back({c.fd, POLLOUT, 0});
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (pending.empty() || left.count() <= 0) break;
        ::poll(pending.data(), pending.size(), static_cast<int>(left.count()));
    }
    dropClosed();
}

void DriverSocket::acceptClients() {
    for (;;) {
        // Looping until nothing is left takes in several newcomers per frame. The flags are given
        // here because on Linux an accepted socket does not inherit O_NONBLOCK from the listening
        // one.
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                Log::warning(systemError("driver socket: accept failed"));
            return;
        }
        Client c;
        // Ids count up and are not reused, unlike descriptors, so a late reply cannot reach a
        // newcomer that was given the same descriptor number.
        c.id = nextId_++;
        c.fd = fd;
        clients_.push_back(std::move(c));
    }
}

void DriverSocket::readFrom(Client& c) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            c.in.append(buffer, static_cast<std::size_t>(n));
            if (c.in.size() > kMaxLine && c.in.find('\n') == std::string::npos) {
                Log::warning("driver socket: a client sent a line longer than " + std::to_string(kMaxLine) +
                             " bytes; disconnecting it");
                // With both buffers empty, dropClosed() can remove the client without sending
                // more; if an earlier line is still being answered, it stays until that is
                // settled.
                c.in.clear();
                c.out.clear();
                c.closing = true;
                return;
            }
            continue;
        }
        if (n == 0) {
            c.closing = true;  // the client has said all it will; answer it, then close
            return;
        }
        if (errno == EINTR) continue;
        // EAGAIN only means that everything received so far has been read. Other errors end the
        // connection, and its buffers go with it.
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            c.in.clear();
            c.out.clear();
            c.closing = true;
        }
        return;
    }
}

// Takes lines off the front of `in` until none is complete or one is left open. At most one line
// per client is open at a time, which keeps the answers in order. For example, "a\r\n\nb\n" calls
// the handler with "a" and then "b"; the blank line gets no answer.
void DriverSocket::handleLines(Client& c, const LineHandler& handle) {
    while (!c.waiting) {
        const std::size_t end = c.in.find('\n');
        if (end == std::string::npos) return;
        std::string line = c.in.substr(0, end);
        c.in.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        if (auto answer = handle(c.id, line)) {
            c.out += *answer;
            c.out += '\n';
        } else {
            c.waiting = true;
        }
    }
}

void DriverSocket::writeTo(Client& c) {
    while (!c.out.empty()) {
        // The kernel may take only part of the data; the rest stays in `out` for a later call.
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the process.
        const ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            c.out.erase(0, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        c.out.clear();  // the client is gone
        c.in.clear();
        // No answer can be delivered any more, so the client need not be kept for one. A reply()
        // that comes after its removal finds no such id and does nothing.
        c.waiting = false;
        c.closing = true;
        return;
    }
}

// A closing client stays until its open answer, its complete buffered lines and its unsent output
// are dealt with. A last line without a newline is not waited for.
void DriverSocket::dropClosed() {
    const auto done = [](const Client& c) {
        return c.closing && !c.waiting && c.out.empty() && c.in.find('\n') == std::string::npos;
    };
    // Descriptors are closed in a pass of their own, because remove_if leaves moved-from elements
    // at the tail whose state can't be relied on.
    for (auto& c : clients_)
        if (done(c)) ::close(c.fd);
    clients_.erase(std::remove_if(clients_.begin(), clients_.end(), done), clients_.end());
}

// A runtime variable that is set but empty counts as unset. The process id keeps several games
// apart in the shared runtime folder; in a data folder the name is fixed, so open() refuses a
// second game while the first one answers there.
std::string driverSocketPath(const std::string& chosenDataDir, const std::string& defaultDataDir) {
    if (!chosenDataDir.empty()) return chosenDataDir + "/tintoss.sock";
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0')
        return std::string(runtime) + "/tintoss-" + std::to_string(::getpid()) + ".sock";
    return defaultDataDir + "/tintoss.sock";
}

}  // namespace engine
