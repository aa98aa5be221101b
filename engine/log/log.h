#pragma once
// Plain log lines on standard error (and an optional file), kept in memory so the
// automation driver and the inspector can read them back by index.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    std::size_t index = 0;
    LogLevel level = LogLevel::Info;
    std::string text;
};

class Log {
public:
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }
    static void write(LogLevel level, std::string_view text);

    // Lines with index >= since, oldest first.
    static std::vector<LogLine> since(std::size_t since);
    static std::size_t count();

    static bool openFile(const std::string& path);
    static void setEcho(bool toStderr);
    static void clear();

private:
    Log() = default;
};

const char* logLevelName(LogLevel level);

}  // namespace engine
