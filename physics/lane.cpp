#include "physics/lane.h"

void prepareLane(GameState&) {}
