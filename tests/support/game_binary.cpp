/*
 * Hands out the game binary's path from a compile-time macro.
 */
#include "tests/support/game_binary.h"

namespace game_binary {

const char* Path() { return TINTOSS_GAME_BINARY; }

}  // namespace game_binary
