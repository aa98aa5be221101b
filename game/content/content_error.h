#pragma once
// A complaint about a data file: which file, where in it (a JSON pointer such as
// "/levels/3/items/2/position", or "line 4, column 7" for a syntax error) and what is wrong.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace game::content {

struct ContentError {
    std::string file;
    std::string place;
    std::string problem;

    // "<file>: <place>: <problem>"
    std::string message() const;
};

// Thrown when data files do not load; what() lists every complaint, one per line.
// Numbers in messages: as short as they read ("0.45", "3", "-1.5").
std::string formatNumber(double value);

class LevelContentError : public std::runtime_error {
public:
    explicit LevelContentError(std::vector<ContentError> errors);
    const std::vector<ContentError>& errors() const { return errors_; }

private:
    std::vector<ContentError> errors_;
};

// The whole text of a data file; a file that cannot be opened throws its complaint.
std::string ReadContentFile(const std::filesystem::path& path);

}  // namespace game::content
