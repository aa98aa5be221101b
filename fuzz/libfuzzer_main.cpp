// One libFuzzer binary per target; TINTOSS_FUZZ_ENTRY names the entry point.
#include "engine/log/log.h"
#include "fuzz/fuzz_targets.h"

// Millions of rejected inputs would each print a line.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::TINTOSS_FUZZ_ENTRY(data, size);
}
