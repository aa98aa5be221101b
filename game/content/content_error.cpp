/*
 * Turns complaints about data files into text and into the exception that carries them, and reads
 * a file's text with such a complaint on failure.
 */
#include "game/content/content_error.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "game/content/content_files.h"

namespace game::content {
namespace {

std::string joinMessages(const std::vector<ContentError>& errors) {
    std::string out;
    for (const auto& error : errors) {
        if (!out.empty()) out += '\n';
        out += error.message();
    }
    return out;
}

}  // namespace

std::string ContentError::message() const { return file + ": " + place + ": " + problem; }

std::string formatNumber(double value) {
    if (std::fabs(value) < 5e-7) value = 0.0;  // no "-0"
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    std::string text(buffer);
    while (!text.empty() && text.back() == '0') text.pop_back();
    // The point goes only after the zeros: "3.000" becomes "3." and then "3", while "10.000" keeps
    // its own zero because the point stops the stripping.
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// The base is initialised first, so the messages are joined before the vector is moved away.
LevelContentError::LevelContentError(std::vector<ContentError> errors)
    : std::runtime_error(joinMessages(errors)), errors_(std::move(errors)) {}

std::string ReadContentFile(const std::filesystem::path& path) {
    std::optional<std::string> text = ReadKeptOrFile(path);
    if (!text) throw LevelContentError({{path.string(), "", "cannot be read"}});
    return std::move(*text);
}

}  // namespace game::content
