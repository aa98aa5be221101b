// Every test starts as a fresh run does: no static of the game keeps what an earlier test in the
// same process left behind, so the tests pass in any order.
#include <gtest/gtest.h>

#include <memory>

#include "game/core/run_state.h"

namespace {

class CleanRunState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { game::ResetRunState(); }
};

// The test runner owns its listeners.
[[maybe_unused]] const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(std::make_unique<CleanRunState>().release());
    return true;
}();

}  // namespace
