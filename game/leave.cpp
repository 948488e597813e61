#include "game/leave.h"

#include "game/game_state.h"
#include "game/pinsetter.h"
#include "game/scoring.h"

namespace {
constexpr uint16_t kFullRack = 0x3ff;

// The throw click keeps the lane's pins in play for the replay: the rack this
// delivery was thrown at, whatever the sweep does to the deck afterwards.
uint16_t rackAtThrow(const GameState& state)
{
    const ShotRecord& shot = state.replay.shotAtThrow;
    if (shot.valid != 1) return kFullRack;
    uint16_t mask = 0;
    for (int i = 0; i < 10; ++i)
        if (shot.pinInPlay[static_cast<size_t>(i)] == 1) mask = static_cast<uint16_t>(mask | (1u << i));
    return mask;
}
} // namespace

void keepLeave(GameState& state, bool split)
{
    LeaveState& leave = state.leave;
    leave.recorded = 1;
    leave.standing = standingPinsMask(state);
    leave.thrownAt = static_cast<uint16_t>(rackAtThrow(state) | leave.standing);
    leave.split = split ? 1 : 0;
    leave.player = state.players.currentPlayer;
}

bool leaveShown(const GameState& state)
{
    if (state.leave.recorded != 1 || state.leave.player != state.players.currentPlayer) return false;
    // The recording moves the counter on to a sweep cycle, past the settle count; the
    // next delivery's preparing puts it back to 0 with the ball in the hand.
    return state.delivery.settleCounter >= settleStepsUntilRecorded(state) || state.lane.ball.ballReleased == 0;
}
