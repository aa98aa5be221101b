#pragma once
// The drag launcher of the table balls. Until it is built, it only reports what it is asked.
#include "game/core/dependency_injection.h"

class BallLauncher : public DependencyInjection<BallLauncher> {
    TT_COMPONENT(BallLauncher)
public:
    // Makes the launcher's ball throwable again (a green can or a revive gave it back).
    void EnableBall();
    void ShootAble();

    static void reflect(engine::Reflector<BallLauncher>& r);
};
