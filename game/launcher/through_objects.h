#pragma once
// A bonus item thrown like a table ball; it takes the balls' place for one throw and costs none.
#include "game/core/dependency_injection.h"
#include "game/launcher/drag_launcher.h"

class ThroughObjects : public DragLauncher<DependencyInjection<ThroughObjects>> {
    TT_COMPONENT(ThroughObjects)
public:
    void OnEnable() override;
    // Shows the item again while at least four balls are left.
    void EnableBall();
    void ReduceBall() {}

    static void reflect(engine::Reflector<ThroughObjects>& r);

protected:
    game::launcher::DragFeel feel() const override { return {250.0f, 1.0f}; }
    void thrownOnRelease() override;
    void afterThrow() override;
};
