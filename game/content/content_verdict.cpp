#include "game/content/content_verdict.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/log/log.h"
#include "game/content/content_files.h"

namespace game::content {
namespace {

constexpr char kVerdictMagic[8] = {'T', 'T', 'V', 'E', 'R', 'D', '0', '1'};
// Far above what the screens take (about 0.35 MB); a bigger file is not ours.
constexpr std::uint64_t kMaxVerdictBytes = 8ull << 20;

struct VerdictHeader {
    char magic[8];
    std::uint64_t program;
    std::uint64_t content;
    std::uint64_t payloadHash;
    std::uint64_t payloadSize;
};

std::optional<std::string> readVerdictFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> out;
    struct stat info{};
    if (::fstat(fd, &info) == 0 && info.st_size >= 0 && static_cast<std::uint64_t>(info.st_size) <= kMaxVerdictBytes) {
        std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (got == bytes.size()) out = std::move(bytes);
    }
    ::close(fd);
    return out;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::filesystem::path VerdictPath(const std::filesystem::path& dataDir) { return dataDir / "content-check.bin"; }

std::optional<CheckedScreens> RecallVerdict(const std::filesystem::path& file, const VerdictKey& key) {
    if (!key.usable()) return std::nullopt;
    std::optional<RecalledVerdict> recalled = RecallVerdictOf(file, key.program);
    if (!recalled || recalled->content != key.content) return std::nullopt;
    return std::move(recalled->screens);
}

std::optional<RecalledVerdict> RecallVerdictOf(const std::filesystem::path& file, std::uint64_t program) {
    if (program == 0) return std::nullopt;
    const std::optional<std::string> bytes = readVerdictFile(file);
    if (!bytes || bytes->size() < sizeof(VerdictHeader)) return std::nullopt;
    VerdictHeader header;
    std::memcpy(&header, bytes->data(), sizeof header);
    const std::string_view payload = std::string_view(*bytes).substr(sizeof header);
    if (std::memcmp(header.magic, kVerdictMagic, sizeof kVerdictMagic) != 0 || header.program != program ||
        header.content == 0 || header.payloadSize != payload.size() ||
        header.payloadHash != ContentHash(payload, header.content))
        return std::nullopt;
    std::optional<CheckedScreens> screens = DecodeScreens(payload);
    if (!screens) return std::nullopt;
    return RecalledVerdict{header.content, std::move(*screens)};
}

bool RememberVerdict(const std::filesystem::path& file, const VerdictKey& key, const CheckedScreens& screens) {
    if (!key.usable()) return false;
    const std::string payload = EncodeScreens(screens);
    VerdictHeader header{};
    std::memcpy(header.magic, kVerdictMagic, sizeof kVerdictMagic);
    header.program = key.program;
    header.content = key.content;
    header.payloadHash = ContentHash(payload, key.content);
    header.payloadSize = payload.size();
    const std::string temporary = file.string() + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        engine::Log::warning("content: cannot keep the check's verdict in " + temporary + ": " + std::strerror(errno));
        return false;
    }
    const bool written = writeAll(fd, std::string_view(reinterpret_cast<const char*>(&header), sizeof header)) &&
                         writeAll(fd, payload);
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), file.c_str()) != 0) {
        engine::Log::warning("content: cannot keep the check's verdict in " + file.string() + ": " + std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace game::content
