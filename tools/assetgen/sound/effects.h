#pragma once
#include <string>
#include <vector>

#include "tools/assetgen/sound/dsp.h"

// The game's sound effects, each from a small physical model: struck bodies ring in
// their own modes, rolling and sliding contacts drive the same resonators with noise,
// motors are harmonic series on a speed curve.
struct Effect {
    std::string file;  // as the load list spells it, below data/sound
    dsp::Signal signal;
    bool loops = false;
};

std::vector<Effect> makeEffects();
