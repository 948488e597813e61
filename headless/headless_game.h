#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "game/assets.h"
#include "game/game_state.h"
#include "models/timer.h"

class Audio;

// Where the automatic player stops the meters and puts the ball.
struct ThrowPlan {
    float ballX = 10;
    float aimX = 0;
    float power = 1;
    float spin = 0;
};

// What one delivery did, and how the lane was serviced afterwards.
struct DeliveryReport {
    int player = 0; // who bowled it, in turn order from 0
    int slot = 0;   // on that player's sheet
    // The meters as they were stopped, and where the ball was thrown from.
    float ballX = 0, aimX = 0, power = 0, spin = 0, aimAngle = 0;
    int pinsDown = 0;           // by this delivery
    uint16_t standingMask = 0;  // when it was recorded, bit n - 1 for pin n
    int16_t mark = -1;
    int16_t split = -1;
    bool fullClear = false; // the sweep cleared the deck (else it kept the standing pins)
    // The next delivery was made ready (false once the game is complete).
    bool readyAgain = false;
    uint16_t inPlayWhenReady = 0; // pins on the deck then
    bool pinsOnSpots = false;     // every pin in play upright on its own spot on the deck
    float cameraZBeforeReady = 0; // the camera one tick before the lane was prepared
    int16_t reactionBeforeReady = 0; // 2 once the reaction's voice line has played
};

// A whole game run headless on simulated time through the real tick: the title's
// Play, the fade, every click of every delivery, the sweep cycles, the game-over
// click. Each tick it also does what the renderer does once per frame (the aim
// refresh, the reaction voice line, the screen change), so nothing waits on a window.
class HeadlessGame {
public:
    // `playerCount` players, 1..4, take turns at the lane.
    HeadlessGame(Audio& audio, uint32_t seed, int playerCount = 1);
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // One tick, then the frame's duties.
    void tick();
    void click();
    // A click the way the window hands it over: taken for a skip when one is allowed.
    // True when it was.
    bool clickToSkip();
    void moveMouse(int32_t dx, int32_t dy);
    void setKey(uint8_t key, bool held);
    // Ticks until the condition holds; false if maxTicks ran out first.
    bool runUntil(const std::function<bool(const GameState&)>& condition, int maxTicks);

    // Play on the ball page, the fade to black, the new game, the fade from black.
    bool startGame();
    // The lane is ready and waits for the fetch click.
    bool readyForDelivery() const;
    // Plays one delivery from the ready state through the clicks; `beforeRelease`
    // runs just before the last click. An empty result with `failure` set when the
    // cycle stalled.
    std::optional<DeliveryReport> playDelivery(const ThrowPlan& plan,
                                               const std::function<void(GameState&)>& beforeRelease = {});
    // The first part of a delivery: from the ready state through the clicks until the
    // throw is committed, so a test can act while the ball rolls or the pins fall.
    bool throwBall(const ThrowPlan& plan, const std::function<void(GameState&)>& beforeRelease = {});

    GameState& state() { return *state_; }
    const GameState& state() const { return *state_; }
    Assets& assets() { return *assets_; }
    int64_t ticks() const { return ticks_; }
    double simulatedSeconds() const;
    const std::string& failure() const { return failure_; }
    // Sends the skip at the first tick it is allowed and not already running, in every
    // delivery (so the reaction is skipped too).
    bool skipWhenAllowed = false;
    int skipsTaken() const { return skipsTaken_; }

private:
    bool fail(const std::string& what);
    bool positionBall(float target);
    // Waits until the running meter will show `target` at the next tick, then clicks.
    bool stopMeterAt(const std::function<float(const GameState&)>& meter, float target, float tolerance);
    bool finishCycle(DeliveryReport& report);

    Audio& audio_;
    std::unique_ptr<Assets> assets_;
    std::unique_ptr<GameState> state_;
    int64_t ticks_ = 0;
    int skipsTaken_ = 0;
    std::string failure_;
};

enum class Strategy { Random, Straight, Pocket, Gutter };

std::optional<Strategy> strategyNamed(const std::string& name);

// An automatic player's choice for the next delivery on the current lane.
class AutoPlayer {
public:
    AutoPlayer(Strategy strategy, uint32_t seed) : strategy_(strategy), random_(seed) {}
    ThrowPlan nextThrow(const GameState& state);

private:
    Strategy strategy_;
    std::mt19937 random_;
};

// The pins knocked away (into the pit) before a forced delivery rolls into the gutter.
void knockPinsDown(GameState& state, uint16_t pinsMask);
uint16_t inPlayMask(const GameState& state);
