#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "game/assets.h"
#include "game/game_state.h"
#include "models/timer.h"

class Audio;
class Model;

// The meters of one throw and where the ball stands when it is thrown.
struct ThrowInputs {
    float ballX = 10;
    float aimX = 0;  // -21..21
    float power = 1; // 0..1
    float spin = 0;  // degrees, -45..90
    std::optional<float> aimAngle; // default: as the power meter would show it
    uint32_t seed = 1;
};

// A hash of every ball and pin value, bit for bit: equal runs give equal hashes.
uint64_t laneFingerprint(const LaneState& lane);

// A lane with a fresh rack at rest on the deck and the ball in the bowler's hand, run
// headless on simulated time: the bowler animations' clock advances by the tick step
// after every physics step, as in the game, so a model restarted during a step reads
// 0 ms until that step is over. Serves the tests, the simulator and the benchmarks.
class HeadlessLane {
public:
    explicit HeadlessLane(Audio& audio);
    HeadlessLane(const HeadlessLane&) = delete;
    HeadlessLane& operator=(const HeadlessLane&) = delete;

    // New game state, gutter path and physics constants, the rack on the deck, the
    // lane prepared, the fetch over and the ball moved to inputs.ballX.
    void prepare(const ThrowInputs& inputs);
    // Stops the three meters at the inputs and gives the throw click.
    void throwBall(const ThrowInputs& inputs);
    void step();
    void tick();
    // The step in which the delivery is recorded has run.
    bool deliveryRecorded() const;
    // Steps until the delivery is recorded or maxSteps have run; returns the steps run.
    int runDelivery(int maxSteps = 20000);

    GameState& state() { return *state_; }
    const GameState& state() const { return *state_; }
    Assets& assets() { return *assets_; }
    GameClock& clock() { return assets_->animationClock; }

private:
    Audio& audio_;
    std::unique_ptr<Assets> assets_;
    std::unique_ptr<GameState> state_;
};
