#include <string_view>

#include "fuzz/fuzz_targets.h"
#include "game/content/level_library.h"

namespace fuzz {

// The first byte picks the list, the rest is the file's text.
int LevelFile(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto& names = game::content::LevelLibrary::listNames();
    const std::string_view list = names[data[0] % names.size()];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    game::content::LevelLibrary::checkList(list, text, "fuzz.json");
    return 0;
}

}  // namespace fuzz
