#include "game/launcher/ball_launcher.h"

#include "engine/log/log.h"

void BallLauncher::EnableBall() { engine::Log::info("BallLauncher: ball enabled again"); }

void BallLauncher::ShootAble() { engine::Log::info("BallLauncher: ready to shoot"); }

void BallLauncher::reflect(engine::Reflector<BallLauncher>& r) {
    r.method("EnableBall", &BallLauncher::EnableBall).method("ShootAble", &BallLauncher::ShootAble);
}
