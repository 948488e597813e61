/*
 * Plays a game by feeding clicks and mouse motion into the game's input state and ticking it in
 * simulated time, with every wait bounded by a number of ticks. A caller runs startGame once, then
 * playDelivery for each ball, with plans that can come from AutoPlayer. playDelivery waits for a
 * ready lane, lets throwBall place the ball and stop the three meters, reads the result as soon as
 * it is recorded, and hands over to finishCycle until the next delivery is ready or the game is
 * complete. All of these steps work on the one GameState. A wait that runs out leaves its reason
 * in failure_.
 */
#include "headless/headless_game.h"

#include <algorithm>
#include <cmath>

#include "game/controls.h"
#include "game/delivery.h"
#include "game/flow.h"
#include "game/frame_view.h"
#include "game/pinsetter.h"
#include "game/players.h"
#include "game/scoring.h"
#include "game/skip.h"
#include "game/tick.h"
#include "headless/headless_lane.h"
#include "physics/lane.h"

namespace {
// Ball travel across the lane per pixel of mouse motion once the nudge has died
// away: the lateral velocity gains 0.015 per pixel and the ball moves 0.25 of it per
// step, damped by 0.98 a step, so 0.25 * 0.015 * 49.
constexpr float kBallTravelPerPixel = 0.18375f;
// Travel still to come per unit of lateral velocity: 0.25 * 49, where 49 is 0.98 / (1 - 0.98), the
// sum of all the damped steps ahead.
constexpr float kRemainingTravelPerVelocity = 12.25f;

// These limits count ticks, so at the constructor's step of 4 ms, 5000 ticks are 20 simulated
// seconds and 40000 are 160.
constexpr int kFetchTicks = 5000;
constexpr int kMeterTicks = 5000;
constexpr int kDeliveryTicks = 40000; // release to recording; a slow ball takes about 1500
constexpr int kCycleTicks = 40000;    // recording to the next delivery; about 2000

// The comparisons are exact, so a pin passes only when it holds the very rack values; the smallest
// shift or tilt fails it.
bool onOwnSpot(const Pin& pin, size_t index)
{
    return pin.x == kRackPositions[index].x && pin.z == kRackPositions[index].z && pin.y == lane::kPinDeckY &&
           pin.tiltX == 0 && pin.tiltZ == 0;
}

// Averages the rack spots of the standing pins, not where the pins have slid to: spots at x 4 and
// 8 give 6. An empty deck gives 0, which also avoids dividing by zero.
float centreOfStandingPins(const GameState& state)
{
    float sum = 0;
    int count = 0;
    for (int i = 0; i < 10; ++i) {
        if (!isStanding(state.lane.pins[i])) continue;
        sum += kRackPositions[static_cast<size_t>(i)].x;
        ++count;
    }
    return count == 0 ? 0.0f : std::clamp(sum / static_cast<float>(count), -18.0f, 18.0f);
}

bool freshRack(const GameState& state) { return countPinsDown(state.lane) == 0; }
} // namespace

HeadlessGame::HeadlessGame(Audio& audio, uint32_t seed, int playerCount)
    : audio_(audio), assets_(std::make_unique<Assets>()), state_(std::make_unique<GameState>())
{
    ensureBowlerAnimations(*assets_);

    // The start-up sequence, without the window and the files.
    GameState& state = *state_;
    seedRandom(state.random, seed);
    setPlayerCount(state.players, playerCount);
    enterTitle(state);
    newGame(state);
    prepareDelivery(state, *assets_);
    // The step has to be set before initPhysicsConstants, which is given it on the next line.
    state.session.tickStep = 4;
    initPhysicsConstants(state.lane, state.session.tickStep);
}

void HeadlessGame::tick()
{
    GameState& state = *state_;
    simulationTick(state, *assets_, audio_);
    ++ticks_;
    refreshAimAngle(state);
    voiceReactionAsIfDrawn(state, *assets_, audio_);
    finishScreenChange(state, *assets_, audio_);
    // The tests run left to right, so a click is sent only when a skip is wanted, allowed and not
    // yet running, and only a skip that was taken is counted.
    if (skipWhenAllowed && skipAllowed(state) && !skipRunning(state) && clickToSkip()) ++skipsTaken_;
}

// Press and release both happen between two ticks; the click waits in the input state until a tick
// or takeSkipInput reads it.
void HeadlessGame::click()
{
    pressMouseButton(state_->input, MouseButton::Left);
    releaseMouseButton(state_->input, MouseButton::Left);
}

bool HeadlessGame::clickToSkip()
{
    click();
    return takeSkipInput(*state_);
}

void HeadlessGame::moveMouse(int32_t dx, int32_t dy) { addMouseMotion(state_->input, dx, dy); }

void HeadlessGame::setKey(uint8_t key, bool held) { ::setKey(state_->input, key, held); }

// The condition is tested before each tick and once more after the last, so one that already holds
// costs no tick, and a maxTicks of 0 is a plain test.
bool HeadlessGame::runUntil(const std::function<bool(const GameState&)>& condition, int maxTicks)
{
    for (int i = 0; i < maxTicks; ++i) {
        if (condition(*state_)) return true;
        tick();
    }
    return condition(*state_);
}

// Applies the current step to all ticks so far: 250 ticks at 4 ms are one second.
double HeadlessGame::simulatedSeconds() const
{
    return static_cast<double>(ticks_) * state_->session.tickStep / 1000.0;
}

// Returns false so that callers can write return fail(...). A later failure replaces the text, and
// success does not clear it.
bool HeadlessGame::fail(const std::string& what)
{
    failure_ = what + " (after " + std::to_string(ticks_) + " ticks)";
    return false;
}

bool HeadlessGame::startGame()
{
    // The start-up fade from black first, then Play as the ball page leaves it.
    if (!runUntil([](const GameState& s) { return s.tick.fadeAlpha == 0; }, 1000))
        return fail("the title screen never faded in");
    state_->screen.ballPageOpen = 1;
    state_->screen.menuChoice = BallPlay;
    state_->tick.fadeOutRequested = 1;
    // The alpha is still 0 just after the request, so testing it alone would end this wait at
    // once; onTitle has to drop as well.
    if (!runUntil([](const GameState& s) { return s.delivery.onTitle == 0 && s.tick.fadeAlpha == 0; }, 1000))
        return fail("the game never faded in");
    return true;
}

// Stays false while gameComplete is set, which is why finishCycle tests for the end of the game
// separately.
bool HeadlessGame::readyForDelivery() const
{
    const GameState& s = *state_;
    return s.delivery.onTitle == 0 && s.tick.fadeAlpha == 0 && s.delivery.gameComplete == 0 &&
           s.delivery.fetchingBall == 1 && s.delivery.fetchStarted == 0 && s.throwing.throwStarted == 0;
}

bool HeadlessGame::positionBall(float target)
{
    GameState& state = *state_;
    for (int i = 0; i < kMeterTicks; ++i) {
        const BallState& ball = state.lane.ball;
        // One pixel moves the ball 0.18, so it settles within half of that.
        if (std::fabs(ball.ballX - target) < 0.1f && std::fabs(ball.ballLateralVelocity) < 0.002f) return true;
        // Where the ball would coast to if left alone. Aiming from its present x would send motion
        // again that is still under way. The minus is there because a positive lateral velocity
        // lowers ballX.
        const float rest = ball.ballX - kRemainingTravelPerVelocity * ball.ballLateralVelocity;
        const float pixels = std::clamp(std::round((target - rest) / kBallTravelPerPixel), -40.0f, 40.0f);
        moveMouse(static_cast<int32_t>(pixels), 0);
        tick();
    }
    return fail("the ball never reached x " + std::to_string(target));
}

// The tolerance should be at least half of what the meter moves in a tick, or the meter can step
// over the target on every pass.
bool HeadlessGame::stopMeterAt(const std::function<float(const GameState&)>& meter, float target, float tolerance)
{
    const int16_t phase = state_->throwing.throwPhase;
    for (int i = 0; i < kMeterTicks; ++i) {
        // The click is taken after the meter's move in the same tick: look one ahead.
        GameState next = *state_;
        // Moves the meter on in a copy of the whole state, so looking ahead leaves the real game
        // untouched.
        advanceMeter(next);
        if (std::fabs(meter(next) - target) <= tolerance) {
            click();
            tick();
            // The last meter's click starts the throw, so either sign shows that the click was
            // taken; without one the loop tries again.
            if (state_->throwing.throwPhase != phase || state_->throwing.throwStarted) return true;
        } else {
            tick();
        }
    }
    return fail("meter " + std::to_string(phase) + " was never stopped at " + std::to_string(target));
}

// Ends in one of two ways: a completed game leaves readyAgain false, a prepared lane fills in the
// rest of the report.
bool HeadlessGame::finishCycle(DeliveryReport& report)
{
    float cameraZ = state_->camera.cameraZ;
    int16_t reaction = 0;
    for (int i = 0; i < kCycleTicks; ++i) {
        const GameState& s = *state_;
        if (s.delivery.gameComplete && s.delivery.settleCounter >= kCycleFinished) return true;
        if (readyForDelivery() && s.delivery.settleCounter == 0) {
            report.readyAgain = true;
            report.cameraZBeforeReady = cameraZ;
            report.reactionBeforeReady = reaction;
            report.inPlayWhenReady = inPlayMask(s);
            report.pinsOnSpots = true;
            for (size_t p = 0; p < s.lane.pins.size(); ++p)
                if (s.lane.pins[p].inPlay == 1 && !onOwnSpot(s.lane.pins[p], p)) report.pinsOnSpots = false;
            return true;
        }
        // Saved before the tick, so the report shows both values as they stood before the tick
        // that made the lane ready.
        cameraZ = s.camera.cameraZ;
        reaction = s.delivery.reactionState;
        tick();
    }
    return fail("the sweep cycle never finished");
}

bool HeadlessGame::throwBall(const ThrowPlan& plan, const std::function<void(GameState&)>& beforeRelease)
{
    if (!runUntil([this](const GameState&) { return readyForDelivery(); }, kCycleTicks))
        return fail("the lane never became ready");
    click();
    if (!runUntil([](const GameState& s) { return s.delivery.fetchingBall == 0; }, kFetchTicks))
        return fail("the fetch never ended");
    if (!positionBall(std::clamp(plan.ballX, -21.0f, 21.0f))) return false;
    click(); // aiming starts
    // Lets the click start the aim meter, so that stopMeterAt notes that meter's phase as its
    // starting point.
    tick();
    if (!stopMeterAt([](const GameState& s) { return s.throwing.aimX; }, std::clamp(plan.aimX, -21.0f, 21.0f), 0.09f))
        return false;
    if (!stopMeterAt([](const GameState& s) { return s.throwing.power; }, std::clamp(plan.power, 0.0f, 1.0f),
                     0.0046f))
        return false;
    // Runs once the power is fixed but before the wait for the spin meter, so ticks can still pass
    // before the last click.
    if (beforeRelease) beforeRelease(*state_);
    return stopMeterAt([](const GameState& s) { return s.throwing.spin; }, std::clamp(plan.spin, -45.0f, 90.0f), 0.5f);
}

std::optional<DeliveryReport> HeadlessGame::playDelivery(const ThrowPlan& plan,
                                                         const std::function<void(GameState&)>& beforeRelease)
{
    GameState& state = *state_;
    if (!runUntil([this](const GameState&) { return readyForDelivery(); }, kCycleTicks)) {
        fail("the lane never became ready");
        return std::nullopt;
    }
    DeliveryReport report;
    report.player = state.players.currentPlayer;
    report.slot = state.delivery.ballIndex;
    // Taken before the throw, so pins lost to earlier balls are not credited to this one: 7 down
    // before and 9 after give 2.
    const int16_t downBefore = countPinsDown(state.lane);
    if (!throwBall(plan, beforeRelease)) return std::nullopt;
    report.ballX = state.lane.ball.ballX;
    const ThrowState& t = state.throwing;
    report.aimX = t.aimX;
    report.power = t.power;
    report.spin = t.spin;
    report.aimAngle = t.aimAngle;

    if (!runUntil([](const GameState& s) { return s.delivery.settleCounter >= kKeepStandingCycle; },
                  kDeliveryTicks)) {
        fail("the delivery was never recorded");
        return std::nullopt;
    }
    // From here to finishCycle the results are read while the counter and deck still belong to
    // this delivery; servicing the lane moves them on.
    report.fullClear = state.delivery.settleCounter >= kFullClearCycle;
    report.pinsDown = countPinsDown(state.lane) - downBefore;
    report.standingMask = standingPinsMask(state);
    report.mark = state.score.marks[static_cast<size_t>(report.slot)];
    report.split = state.score.splitFlags[static_cast<size_t>(report.slot)];
    if (!finishCycle(report)) return std::nullopt;
    return report;
}

std::optional<Strategy> strategyNamed(const std::string& name)
{
    if (name == "random") return Strategy::Random;
    if (name == "straight") return Strategy::Straight;
    if (name == "pocket") return Strategy::Pocket;
    if (name == "gutter") return Strategy::Gutter;
    return std::nullopt;
}

ThrowPlan AutoPlayer::nextThrow(const GameState& state)
{
    auto uniform = [this](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); };
    switch (strategy_) {
    case Strategy::Random:
        // Braced values are evaluated left to right, so the four draws go to ballX, aimX, power
        // and spin in a fixed order, keeping a seed's throws repeatable.
        return {uniform(-18, 18), uniform(-21, 21), uniform(0, 1), uniform(-45, 90)};
    case Strategy::Pocket:
        // The ball from the right hooks into the 1-3 pocket, with a hand that is not
        // quite the same every time; leftovers are aimed at straight.
        if (freshRack(state)) return {10, 8 + uniform(-1, 1), 1, 20 + uniform(-4, 4)};
        [[fallthrough]];
    case Strategy::Straight: {
        const float x = centreOfStandingPins(state);
        return {x, x, 1, 0};
    }
    case Strategy::Gutter:
        break;
    }
    // Across to the right gutter long before the pins.
    return {15, 21, 1, -10};
}

// Bit i stands for pins[i], so a mask of 3 removes the first two; bits beyond the last pin are
// ignored.
void knockPinsDown(GameState& state, uint16_t pinsMask)
{
    for (size_t i = 0; i < state.lane.pins.size(); ++i) {
        if ((pinsMask & (1u << i)) == 0) continue;
        Pin& pin = state.lane.pins[i];
        pin.inPlay = 0;
        pin.pitState = PinGone;
        pin.pitDrop = -101;
        pin.velocityX = 0;
        pin.velocityZ = 0;
    }
}

// Looks at inPlay alone, whatever the pin's tilt; the first and tenth pins alone give 513.
uint16_t inPlayMask(const GameState& state)
{
    uint16_t mask = 0;
    for (size_t i = 0; i < state.lane.pins.size(); ++i)
        if (state.lane.pins[i].inPlay == 1) mask = static_cast<uint16_t>(mask | (1u << i));
    return mask;
}
