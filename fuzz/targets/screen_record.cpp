#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz_targets.h"
#include "game/content/screen_cache.h"

namespace fuzz {

// The screens' record comes back from the data folder, where anything may have changed it: it
// either decodes to what writing it again gives byte for byte, or it is refused.
int ScreenRecord(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto screens = game::content::DecodeScreens(bytes);
    if (screens && game::content::EncodeScreens(*screens) != bytes) std::abort();
    return 0;
}

}  // namespace fuzz
