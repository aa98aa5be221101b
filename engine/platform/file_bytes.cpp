/*
 * Reads and replaces whole files with plain system calls, and finds the program's build id in its
 * own loaded ELF notes. Reading sizes its buffer from fstat before filling it; replacing writes a
 * neighbouring file and renames it into place. Both transfer loops retry after a signal and carry
 * on after a partial transfer.
 */
#include "engine/platform/file_bytes.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // A write may take only part: if 4 of 10 bytes went out, the next round offers the other
        // 6.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

int noteBuildId(dl_phdr_info* info, std::size_t, void* out) {
    auto& id = *static_cast<std::string*>(out);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_NOTE) continue;
        // p_vaddr is relative to where the object was loaded, so the load base is added.
        const char* at = reinterpret_cast<const char*>(info->dlpi_addr + header.p_vaddr);
        const char* end = at + header.p_memsz;
        while (at + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) note;
            std::memcpy(&note, at, sizeof note);
            const char* name = at + sizeof note;
            // Name and descriptor are each padded to 4 bytes while the header holds their bare
            // lengths: 5 takes up 8, and 20 stays 20.
            const char* desc = name + ((note.n_namesz + 3) & ~3u);
            const char* next = desc + ((note.n_descsz + 3) & ~3u);
            if (next > end) break;
            // The length 4 counts the terminating zero of "GNU", which memcmp compares too.
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                id.assign(desc, note.n_descsz);
                // A non-zero result ends dl_iterate_phdr's walk.
                return 1;
            }
            at = next;
        }
    }
    // The program itself comes first; a library's id is not the program's.
    return 1;
}

}  // namespace

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string text;
    struct stat info{};
    // Checked before the buffer is sized, so a file over the limit costs no allocation.
    bool good = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
                static_cast<std::uintmax_t>(info.st_size) <= maxBytes;
    if (good) text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    while (good && got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) good = false;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (!good) return std::nullopt;
    // If the file shrank after fstat, say from 100 bytes to 60, the read ends early and the
    // unfilled tail is cut off.
    text.resize(got);
    return text;
}

bool ReplaceFileBytes(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    // Kept in the target's own folder because rename cannot cross file systems.
    const std::string temporary = path.string() + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = temporary + ": " + std::strerror(errno);
        return false;
    }
    const bool written = writeAll(fd, bytes);
    const bool closed = ::close(fd) == 0;
    // The order matters: rename runs only once writing and closing have both succeeded, so a
    // failure leaves the old file in place.
    if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = path.string() + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::string ProgramBuildId() {
    std::string id;
    dl_iterate_phdr(&noteBuildId, &id);
    return id;
}

}  // namespace engine
