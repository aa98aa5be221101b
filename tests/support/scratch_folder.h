#pragma once
// A data folder of its own for one test, gone again afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

class ScratchFolder {
public:
    // Absent: only the path is reserved, so the game makes the folder itself (as on a first start).
    enum class Start { Empty, Absent };

    explicit ScratchFolder(const std::string& name, Start start = Start::Empty)
        : path_(::testing::TempDir() + "tintoss-" + name + "-" + std::to_string(::getpid())) {
        std::filesystem::remove_all(path_);
        if (start == Start::Empty) std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};
