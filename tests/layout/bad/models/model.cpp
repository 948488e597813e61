#include "models/model.h"
#include <mutex>
#include <GL/gl.h>
#include "game/assets.h"
