#include "physics/step.h"

#include <array>

#include "game/pinsetter.h"
#include "game/game_state.h"
#include "game/throw.h"
#include "physics/ball.h"
#include "physics/collisions.h"
#include "physics/lane.h"
#include "physics/pins.h"
#include "game/assets.h"

namespace {
// Every ordered pair of pins in play, lower index first as A: a touching pair is
// separated and re-aimed twice per step. Pairs too far apart to touch are skipped,
// which changes nothing; a pin's reach depends on its tilt alone, which the responses
// leave alone, while its position is read as the earlier responses left it.
void collidePinPairs(GameState& state, Audio& audio)
{
    auto& pins = state.lane.pins;
    std::array<float, 10> reach{};
    for (int i = 0; i < 10; ++i) reach[i] = horizontalReach(pins[i]);
    for (int a = 0; a < 10; ++a) {
        if (pins[a].inPlay != 1) continue;
        for (int b = 0; b < 10; ++b) {
            if (b == a || pins[b].inPlay != 1) continue;
            if (outOfReach(pins[a], reach[a], pins[b], reach[b])) continue;
            pinsCollide(state, a, b, audio);
        }
    }
}
} // namespace

void simulateBallAndPins(GameState& state, Audio& audio)
{
    moveBall(state, audio);
    if (state.delivery.ballPhysicsOn != 1) {
        state.delivery.simulationRan = 0;
        return;
    }
    movePins(state, audio);
    topplePins(state, audio);
    updateSphereCentres(state);
    ballStrikesPins(state, audio);
    collidePinPairs(state, audio);
    advancePinTimers(state);
    state.delivery.simulationRan = 1;
}

void physicsStep(GameState& state, Assets& assets, Audio& audio)
{
    const int16_t frame = assets.bowlerModel.currentFrame();
    runApproach(state, frame, audio);
    // During the run-up nothing else moves: the ball travels with the bowler.
    if (state.throwing.approachSpeed == 0 || frame > kReleaseFrame) {
        simulateBallAndPins(state, audio);
        sweepCycleStep(state, assets, audio);
    }
    updateBallInHand(state, frame);
}
