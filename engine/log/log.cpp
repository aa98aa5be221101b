/*
 * Numbers each log line, writes it to standard error and an optional file, and keeps the latest
 * ones in memory. All the functions share one LogState and hold its mutex while they touch it. An
 * index is never reused, so a reader can pass its last count() to since() and get only what is
 * newer.
 */
#include "engine/log/log.h"

#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>

namespace engine {
namespace {

// The log is the one process-wide sink: every layer writes to it and the driver reads it, from
// whichever thread (start-up checks content on a second one).
struct LogState {
    std::mutex mutex;
    std::deque<LogLine> lines;
    // Index of the line at the front of lines; when lines is empty it equals next.
    std::size_t firstIndex = 0;
    std::size_t next = 0;
    bool echo = true;
    std::unique_ptr<std::ofstream> file;
};

constexpr std::size_t kKeptLines = 20000;

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::write(LogLevel level, std::string_view text) {
    auto& s = state();
    const std::lock_guard lock(s.mutex);
    // The number is taken under the lock, so the order in lines matches the indexes.
    LogLine line{s.next++, level, std::string(text)};
    if (s.echo) {
        std::cerr << '[' << logLevelName(level) << "] " << line.text << '\n';
    }
    if (s.file) {
        *s.file << '[' << logLevelName(level) << "] " << line.text << '\n';
        s.file->flush();
    }
    s.lines.push_back(std::move(line));
    if (s.lines.size() > kKeptLines) {
        s.lines.pop_front();
        ++s.firstIndex;
    }
}

std::vector<LogLine> Log::since(std::size_t since) {
    auto& s = state();
    const std::lock_guard lock(s.mutex);
    std::vector<LogLine> out;
    std::size_t start = since > s.firstIndex ? since - s.firstIndex : 0;
    for (std::size_t i = start; i < s.lines.size(); ++i) out.push_back(s.lines[i]);
    return out;
}

std::size_t Log::count() {
    auto& s = state();
    const std::lock_guard lock(s.mutex);
    return s.next;
}

bool Log::openFile(const std::string& path) {
    auto f = std::make_unique<std::ofstream>(path, std::ios::app);
    // A failed open returns before the state is touched, so a file already in use stays in use.
    if (!*f) return false;
    auto& s = state();
    const std::lock_guard lock(s.mutex);
    s.file = std::move(f);
    return true;
}

void Log::setEcho(bool toStderr) {
    auto& s = state();
    const std::lock_guard lock(s.mutex);
    s.echo = toStderr;
}

void Log::clear() {
    auto& s = state();
    const std::lock_guard lock(s.mutex);
    // Numbering goes on from next, so indexes that readers hold stay meaningful.
    s.firstIndex = s.next;
    s.lines.clear();
}

}  // namespace engine
