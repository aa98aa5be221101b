#pragma once
// A table ball the player drags and lets go: a quick throw straight at the release point, or
// after holding it off the ball a lob onto the aimed can. Each throw costs a ball; the launcher
// fills again while more than three are left.
#include <glm/vec3.hpp>

#include "game/core/dependency_injection.h"
#include "game/launcher/drag_launcher.h"

class BallLauncher : public DragLauncher<DependencyInjection<BallLauncher>> {
    TT_COMPONENT(BallLauncher)
public:
    static constexpr float kResetDelay = 1.0f;

    glm::vec3 ballStartPos{0.0f};

    void ShootAble();
    // Back at the start when more than three balls are left.
    void EnableBall();
    // Back at the start whatever the count (a green can gave the ball back).
    void AddBall();
    void ReduceBall();
    void ResetBall();
    void res();
    // Lays the ball out on the table or puts it away, as the number of balls left allows.
    void setOnTable(bool on);

    static void reflect(engine::Reflector<BallLauncher>& r);

protected:
    game::launcher::DragFeel feel() const override { return {100.0f, 100.0f}; }
    void thrownOnRelease() override;
    void afterThrow() override;

private:
    void comeBack();
};
