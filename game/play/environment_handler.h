#pragma once
// Picks one of the environment's shelf variants at random when the scenery comes on, and lets
// the scenery say how many shelves that variant shows.
#include <vector>

#include "engine/object/component.h"

class EnvironmentHandler : public engine::Component {
    TT_COMPONENT(EnvironmentHandler)
public:
    static engine::Ref<EnvironmentHandler> instance;

    std::vector<engine::Ref<engine::GameObject>> allEnvironments;
    std::vector<engine::Ref<engine::GameObject>> firstShelf;
    std::vector<engine::Ref<engine::GameObject>> secondShelf;

    void OnEnable() override;
    // 0: no shelf, 1: the first, 2: both; other numbers change nothing.
    void ActiveShelf(int num);

    static void reflect(engine::Reflector<EnvironmentHandler>& r);

private:
    static void setActive(const std::vector<engine::Ref<engine::GameObject>>& list, int index, bool on);
};
