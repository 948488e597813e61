#include "render/render.h"

#include <GL/gl.h>

// Multiplies the picture by 1 - alpha: a quad that covers the view of either screen.
void drawFade(float fadeAlpha)
{
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
    const GLfloat colour[4] = {0, 0, 0, fadeAlpha};
    glMaterialfv(GL_FRONT, GL_DIFFUSE, colour);
    glBegin(GL_QUADS);
    glVertex3f(-100, -100, 0);
    glVertex3f(100, -100, 0);
    glVertex3f(100, 100, 0);
    glVertex3f(-100, 100, 0);
    glEnd();
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
}
