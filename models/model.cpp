#include "models/model.h"

#include <cmath>

Model::Model() : timer(std::make_unique<PerformanceTimer>()) { restartAnimation(); }

void Model::setTimer(std::unique_ptr<Timer> newTimer)
{
    timer = std::move(newTimer);
    restartAnimation();
}

void Model::restartAnimation()
{
    for (Joint& joint : joints) {
        joint.currentTranslationKeyframe = 0;
        joint.currentRotationKeyframe = 0;
        joint.final = joint.absolute;
    }
    timer->reset();
}

void Model::advanceAnimation()
{
    // Joint interpolation arrives with the skeleton code; without joints there is
    // nothing to pose.
}

int16_t Model::currentFrame() const
{
    if (!animating) return heldFrame;
    if (!(totalTime > 0)) return 0;
    double frame = timer->elapsedMs() / totalTime * totalFrames;
    return static_cast<int16_t>(std::trunc(frame));
}
