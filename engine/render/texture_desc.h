#pragma once
// The texture description is shared with materials and sprites, which live below the renderer.
#include "engine/anim/texture_desc.h"
