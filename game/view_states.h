#pragma once
#include <cstdint>

// The delivery's named states that the frame view carries to the renderer. They live
// apart from their records so the renderer, which sees only the frame view, reads the
// same names the game logic writes.

// TickState::hintState, the mouse-instruction hint on screen, each numbered as its
// image: click to fetch the ball, move it into position, then one per meter.
enum HintImage : int16_t {
    HintNone = 0,
    HintFetchBall = 1,
    HintPositionBall = 2,
    HintAim = 3,
    HintPower = 4,
    HintSpin = 5,
};

// ThrowState::throwPhase; the click in each stops its meter and moves on to the next.
enum ThrowPhase : int16_t { ThrowPositioning = 0, ThrowAiming = 1, ThrowPower = 2, ThrowSpin = 3 };

// DeliveryState::ballReturnStage, the bowler's ball on our ball return: up around the
// wheel, rolling along the rack, resting at the end stop until the bowler takes it.
enum BallReturnStage : int16_t {
    BallReturnTaken = 0,
    BallReturnLifting = 1,
    BallReturnRolling = 2,
    BallReturnWaiting = 3,
};

// DeliveryState::reactionState: the bowler's reaction to the delivery has not
// started, plays, or has said its voice line.
enum ReactionState : int16_t { ReactionNone = 0, ReactionPlaying = 1, ReactionVoiced = 2 };

// CelebrationState::kind, the moment a delivery's panel and sting celebrate; the
// order is the order of the panels' pictures and of the stings.
enum CelebrationKind : int16_t {
    CelebrationNone = 0,
    CelebrationStrike = 1,
    CelebrationSpare = 2,
    CelebrationSplit = 3,
    CelebrationGutter = 4,
    CelebrationTurkey = 5,
    CelebrationGameOver = 6, // the final total, with NEW HIGH SCORE when it ranks
};
inline constexpr int kCelebrationKinds = 6; // Strike .. GameOver
// How long a panel stays: two seconds of 4 ms ticks. The game stops showing it then;
// the renderer shrinks it away just before.
inline constexpr int32_t kCelebrationTicks = 500;
inline constexpr float kCelebrationSeconds = kCelebrationTicks * 0.004f;
