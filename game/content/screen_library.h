#pragma once
// Every screen of assets/ui/, loaded and checked at start-up: named colours, pictures, styles
// and templates shared by all files, and the screens built from them. A bad file stops the
// game with the file, the place (a JSON pointer) and the fault, like a bad level file.
#include <filesystem>
#include <future>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/content/component_catalogue.h"
#include "game/content/content_error.h"
#include "game/content/screen_spec.h"

namespace game::content {

struct ScreenFile {
    std::string label;  // the name messages use
    std::string text;
};

class ScreenLibrary {
public:
    // What the checks need to know: the component types data may name and the animation clips.
    struct Names {
        const ComponentCatalogue* catalogue = nullptr;
        std::vector<std::string> clips;
    };

    // Throws LevelContentError listing every fault of every file.
    static ScreenLibrary Parse(const std::vector<ScreenFile>& files, const Names& names);
    static std::vector<ContentError> Check(const std::vector<ScreenFile>& files, const Names& names);
    // Every *.json of the folder, in name order.
    static ScreenLibrary LoadDirectory(const std::filesystem::path& directory, const Names& names);
    // The same in two steps, so the names can be gathered while the files are read and decoded
    // (decoding needs none of them). Reading throws LevelContentError for a folder or file that
    // cannot be read; what the texts say is checked by Build, with the faults LoadDirectory gives.
    struct DecodedFiles {
        std::string folder;
        std::vector<ScreenFile> files;
        std::vector<nlohmann::json> documents;
        std::vector<std::string> decodeErrors;  // one a file, empty when its JSON is good
    };
    static DecodedFiles ReadDirectory(const std::filesystem::path& directory);
    static ScreenLibrary Build(DecodedFiles decoded, const Names& names);
    static std::filesystem::path DefaultDirectory();

    const WidgetSpec* find(std::string_view name) const;
    // The screen of that name; throws LevelContentError when no file has it.
    const WidgetSpec& get(std::string_view name) const;
    // Throws LevelContentError naming every screen of the list that no file has.
    void require(const std::vector<std::string_view>& names) const;
    std::vector<std::string> screenNames() const;

    // Every screen by name, as checked; and a library of screens checked before.
    const std::map<std::string, WidgetSpec, std::less<>>& screens() const { return screens_; }
    static ScreenLibrary FromChecked(std::map<std::string, WidgetSpec, std::less<>> screens, std::string folder);

private:
    std::map<std::string, WidgetSpec, std::less<>> screens_;
    std::string folder_;
    // Freeing the decoded files costs about as much as decoding them: another thread does it,
    // so that neither the start nor the exit waits for it.
    std::future<void> freeing_;
};

}  // namespace game::content
