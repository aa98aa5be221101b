#pragma once
// OpenGL 3.3 core entry points, straight from libGL. Only render sources include this.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
