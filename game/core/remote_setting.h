#pragma once
// A boolean remote setting of the remote-config fetcher, read through its listed statics; the
// fetcher's default when it is not in this build or the value is not a bool.
#include <string>

namespace progress {

bool RemoteFlag(const std::string& name, bool fallback);

}  // namespace progress
