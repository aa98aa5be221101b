#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene owns its root objects.
struct Scene {
    std::string name;
    int buildIndex = -1;
    bool persistent = false;  // holds the objects that survive scene loads
    std::vector<std::unique_ptr<GameObject>> roots;
};

}  // namespace engine
