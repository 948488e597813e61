#pragma once
#include "models/model.h"

// The two sequences the game logic starts and stops a model's animation with; both
// leave the model posed at its first frame.
inline void startAnimation(Model& model)
{
    model.heldFrame = 0;
    model.restartAnimation();
    model.advanceAnimation();
    model.animating = true;
}

inline void stopAnimation(Model& model)
{
    model.heldFrame = 0;
    model.restartAnimation();
    model.advanceAnimation();
    model.animating = false;
}
