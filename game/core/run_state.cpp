#include "game/core/run_state.h"

#include <algorithm>
#include <vector>

namespace game {

namespace {

// Built while the statics of the program are initialised (and by templates on first use), so it
// must exist before the first owner asks.
std::vector<RunStateReset>& listed() {
    static std::vector<RunStateReset> resets;
    return resets;
}

}  // namespace

bool ListRunStateReset(RunStateReset reset) {
    auto& resets = listed();
    if (reset && std::find(resets.begin(), resets.end(), reset) == resets.end()) resets.push_back(reset);
    return true;
}

void ResetRunState() {
    // By index: a reset may touch a template that lists itself only now.
    for (std::size_t i = 0; i < listed().size(); ++i) listed()[i]();
}

std::size_t ListedRunStateResets() { return listed().size(); }

}  // namespace game
