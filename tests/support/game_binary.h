#pragma once
// Where the build put the game binary. Only game_binary.cpp knows the path, so every other test
// source compiles the same in every checkout and can share a batch.

namespace game_binary {

const char* Path();

}  // namespace game_binary

#define TINTOSS_BINARY (::game_binary::Path())
