/*
 * Advances a delivery by one step and resets it for the next. deliveryStep moves the run-up, then
 * lets stepLane simulate the lane and pass its events on to sounds, statistics, the shot record
 * and settleCounter, before the sweep cycle runs. prepareDelivery puts back the flags and counters
 * those steps rely on.
 */
#include "game/delivery.h"

#include "game/assets.h"
#include "game/game_statistics.h"
#include "game/game_state.h"
#include "game/lane_sounds.h"
#include "game/model_animation.h"
#include "game/pinsetter.h"
#include "game/shot_replay.h"
#include "game/throw.h"
#include "physics/lane.h"
#include "physics/step.h"

namespace {
// Built afresh for each step, so pinShotTaken set after one step reaches the simulation in the
// next.
StepInputs laneInputs(const GameState& state)
{
    StepInputs inputs;
    inputs.tickStep = state.session.tickStep;
    inputs.ballSimulated = state.delivery.ballPhysicsOn == 1;
    inputs.ballOnReturn = state.delivery.fetchingBall == 1;
    inputs.shotTaken = state.delivery.pinShotTaken != 0;
    return inputs;
}

// Until the throw starts the bowler stands 10 to the left of the ball he holds.
void followBallWithBowler(GameState& state)
{
    const BallState& ball = state.lane.ball;
    if (state.throwing.throwStarted == 0 && ball.ballReleased == 0) state.throwing.bowlerX = ball.ballX - 10;
}

void stepLane(GameState& state, Audio& audio)
{
    const StepResult result = simulateLane(state.lane, laneInputs(state));
    for (const StepEvent& event : eventsOf(result.events)) {
        playLaneSound(audio, event);
        // Starts the end-of-delivery count, which is 0 while idle.
        if (event.kind == StepEventKind::BallHitBackWall) state.delivery.settleCounter = 1;
        if (event.kind == StepEventKind::BallEnteredGutter) noteGutterBall(state);
    }
    // Before the bowler follows the ball: the record keeps where he stood.
    if (result.shotLineCrossing) {
        takeShotAtPins(state, *result.shotLineCrossing);
        state.delivery.pinShotTaken = 1;
    }
    state.delivery.simulationRan = result.simulated ? 1 : 0;
    followBallWithBowler(state);
}
} // namespace

void deliveryStep(GameState& state, Assets& assets, Audio& audio)
{
    // Read once before the run-up, so the later decisions in this step use the same frame.
    const int16_t frame = assets.bowlerModel.currentFrame();
    runApproach(state, frame, audio);
    // During the run-up nothing else moves: the ball travels with the bowler.
    if (state.throwing.approachSpeed == 0 || frame > kReleaseFrame) {
        // The lane goes first, so the sweep cycle sees a back-wall hit in the step it happens.
        stepLane(state, audio);
        sweepCycleStep(state, assets, audio);
    }
    // Outside the condition, as the ball in the hand needs updating during the run-up too.
    updateBallInHand(state, frame);
}

void prepareDelivery(GameState& state, Assets& assets)
{
    stopAnimation(assets.bowlerModel);
    stopAnimation(assets.bowlerWithBallModel);
    stopAnimation(assets.bowlerGettingBallModel);
    stopAnimation(assets.bowlerGettingBallNoBallModel);

    DeliveryState& delivery = state.delivery;
    ThrowState& throwing = state.throwing;
    throwing.ballInHand = 0;
    state.tick.hintState = HintFetchBall;
    delivery.fetchStarted = 0;
    // With fetchStarted at 0, this makes the next accepted click start the fetch instead of
    // aiming.
    delivery.fetchingBall = 1;
    delivery.reactionState = ReactionNone;
    delivery.ballReturnStage = BallReturnLifting;

    BallState& ball = state.lane.ball;
    // Must come before the bowler is placed, since his position is taken from the ball's.
    resetBall(ball);
    state.camera = CameraState{};

    throwing.bowlerX = ball.ballX - 10;
    throwing.bowlerZ = ball.ballZ;
    throwing.stepCount = 0;
    throwing.throwStarted = 0;
    throwing.approachSpeed = 0;
    throwing.showCollisionSpheres = 0;
    throwing.throwPhase = ThrowPositioning;

    delivery.pinShotTaken = 0;
    // Both sweep cycles begin at this step, so whichever one follows starts from its beginning.
    delivery.sweepStep = kFirstSweepStep;
    delivery.settleCounter = 0;
    delivery.sweepSoundStep = 0;
    delivery.sweptPins.fill(0);
    delivery.sweepLandCooldown = 0;
}
