#include "base/paths.h"
#include <vector>
#include <mutex>
#include "physics/lane.h"
#include <SDL.h>
