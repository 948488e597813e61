#include "render/render.h"

#include <GL/gl.h>

bool renderFrame(const GameState&, Assets&)
{
    glClearColor(0.05f, 0.05f, 0.08f, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}
