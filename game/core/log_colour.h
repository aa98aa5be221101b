#pragma once
// Colour and bold marks for a log line, in the markup the service logs use.
#include <string>

namespace game::core {

inline std::string colorize(const std::string& text, const std::string& color, bool bold) {
    const std::string inner = bold ? "<b>" + text + "</b>" : text;
    return "<color=" + color + ">" + inner + "</color>";
}

}  // namespace game::core
