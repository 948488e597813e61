#include "models/texture.h"
#include <GL/gl.h>
#include <SDL.h>
