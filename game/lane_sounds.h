#pragma once

#include "physics/step.h"

class Audio;

// The sound calls one event of the lane makes, in the order they are made.
void playLaneSound(Audio& audio, const StepEvent& event);
