// One libFuzzer binary per target; TINTOSS_FUZZ_ENTRY names the entry point.
#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::TINTOSS_FUZZ_ENTRY(data, size);
}
