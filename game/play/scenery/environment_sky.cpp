/*
 * Copies the colour once per call; without a main camera nothing happens.
 */
#include "game/play/scenery/environment_sky.h"

#include "engine/camera/camera.h"

void EnvironmentSky::Apply() const {
    if (engine::Camera* camera = engine::Camera::main()) camera->backgroundColor = sky;
}
