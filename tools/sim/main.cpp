// kegrush-sim: plays one delivery headless and prints what happened as JSON.
//
//   kegrush-sim throw --ball-x X --aim-x A --power P --spin S [--aim-angle D]
//                     [--seed N] [--trace FILE]
//   kegrush-sim replay FILE [--from pins|throw] [--trace FILE]
//   kegrush-sim score TOKEN...
//   kegrush-sim game [--seed N] [--strategy random|straight|pocket] [--players N] [--skip]
//                    [--stats FILE]
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "audio/audio.h"
#include "game_commands.h"
#include "headless/headless_lane.h"
#include "physics/ball.h"
#include "physics/lane.h"
#include "replay_command.h"

namespace {
using nlohmann::json;

// Range checks that also refuse NaN and infinities (a plain range lets NaN through).
CLI::Validator finiteIn(double low, double high)
{
    // CLI11 takes an empty string as acceptance and any other text as the error to show.
    return CLI::Validator(
        [low, high](std::string& text) -> std::string {
            double value = 0;
            try {
                size_t used = 0;
                // std::stod stops at the first character it cannot use, so "1.5abc" would read as
                // 1.5; comparing `used` with the length refuses it. Empty text and values too
                // large for a double throw and are caught below.
                value = std::stod(text, &used);
                if (used != text.size()) return "'" + text + "' is not a number";
            } catch (const std::exception&) {
                return "'" + text + "' is not a number";
            }
            if (!std::isfinite(value) || value < low || value > high)
                return "'" + text + "' is outside " + CLI::detail::to_string(low) + " .. " +
                       CLI::detail::to_string(high);
            return {};
        },
        "in " + CLI::detail::to_string(low) + " .. " + CLI::detail::to_string(high));
}

double rounded(float value) { return std::round(static_cast<double>(value) * 10000.0) / 10000.0; }

json point(float x, float z) { return json{{"x", rounded(x)}, {"z", rounded(z)}}; }

// Writes 4 + 10 * 4 = 44 column names. writeTraceRow must give its values in the same order, or
// the columns will be mislabelled.
void writeTraceHeader(std::ostream& out)
{
    out << "step,ballX,ballY,ballZ";
    for (int i = 1; i <= 10; ++i) out << ",pin" << i << "X,pin" << i << "Y,pin" << i << "Z,pin" << i << "Down";
    out << '\n';
}

void writeTraceRow(std::ostream& out, int step, const GameState& state)
{
    const Vec3 ball = ballVisibleCentre(state.lane);
    out << step << ',' << ball.x << ',' << ball.y << ',' << ball.z;
    for (int i = 0; i < 10; ++i) {
        const Pin& pin = state.lane.pins[i];
        // The height column is the sum of y and pitDrop, so a drop held apart from y still shows
        // in the trace. The last column is 1 for a pin that is not standing.
        out << ',' << pin.x << ',' << pin.y + pin.pitDrop << ',' << pin.z << ',' << (isStanding(pin) ? 0 : 1);
    }
    out << '\n';
}

// reportDelivery asks this after each step to find the first one in which the ball has touched a
// pin.
bool anyPinStruck(const GameState& state)
{
    for (const Pin& pin : state.lane.pins)
        if (pin.ballHitTimer != 0) return true;
    return false;
}

} // namespace

// Steps the lane until the delivery is recorded, then prints the outcome. The caller must already
// have set the ball going, by throwBall or by loading a saved shot. It stays outside the unnamed
// namespace because the replay command calls it too.
int reportDelivery(HeadlessLane& lane, const std::string& tracePath)
{
    std::ofstream trace;
    if (!tracePath.empty()) {
        // Opened before the first step, so a path that cannot be written fails at once instead of
        // after the whole run.
        trace.open(tracePath, std::ios::out | std::ios::trunc);
        if (!trace) {
            std::cerr << "kegrush-sim: cannot write the trace file '" << tracePath << "'\n";
            return 1;
        }
        writeTraceHeader(trace);
    }
    const GameState& state = lane.state();

    // Each stays null in the JSON if its event never happens, as with `gutter` for a ball that
    // stays on the lane.
    json pinsReached = nullptr, gutterEntry = nullptr, backWall = nullptr;
    int steps = 0;
    constexpr int kMaxSteps = 20000; // a delivery takes about 2000
    // Row 0 is the state before any step, so row n shows the lane after n steps.
    if (trace) writeTraceRow(trace, 0, state);
    // If the step limit ends the loop, the result is still printed, with "recorded" false to tell
    // it from a finished delivery.
    while (steps < kMaxSteps && !lane.deliveryRecorded()) {
        lane.step();
        ++steps;
        const BallState& ball = state.lane.ball;
        // The is_null tests keep the first position of each event; without them later steps would
        // overwrite it. The point is where the ball is after the step that showed the event.
        if (pinsReached.is_null() && anyPinStruck(state)) pinsReached = point(ball.ballX, ball.ballZ);
        if (gutterEntry.is_null() && ball.gutterSide != 0) gutterEntry = point(ball.ballX, ball.ballZ);
        if (backWall.is_null() && ball.ballAtBackWall != 0) backWall = point(ball.ballX, ball.ballZ);
        if (trace) writeTraceRow(trace, steps, state);
    }

    json standing = json::array();
    for (int i = 0; i < 10; ++i)
        if (isStanding(state.lane.pins[i])) standing.push_back(i + 1);
    const BallState& ball = state.lane.ball;
    // Sixteen hex digits for the 64-bit fingerprint plus the terminating zero. Leading zeros keep
    // the text the same length, and a string avoids the rounding that JSON readers may apply to
    // large integers.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(laneFingerprint(state.lane)));
    json result = {
        {"pinsDown", countPinsDown(state.lane)},
        {"standing", standing},
        {"gutter", ball.gutterSide},
        {"steps", steps},
        {"recorded", lane.deliveryRecorded()},
        {"ballPath", {{"pins", pinsReached}, {"gutter", gutterEntry}, {"backWall", backWall}}},
        {"ball",
         {{"x", rounded(ball.ballX)},
          {"y", rounded(ball.ballY)},
          {"z", rounded(ball.ballZ)},
          {"lateralVelocity", rounded(ball.ballLateralVelocity)},
          {"forwardSpeed", rounded(ball.ballForwardSpeed)},
          {"sideSpin", rounded(ball.ballSideSpin)},
          {"forwardSpin", rounded(ball.ballForwardSpin)},
          {"returnProgress", ball.ballReturnProgress},
          {"atBackWall", ball.ballAtBackWall}}},
        {"stateHash", hash},
    };
    std::cout << result.dump() << '\n';
    if (trace) {
        trace.close();
        if (!trace) {
            std::cerr << "kegrush-sim: writing the trace file '" << tracePath << "' failed\n";
            return 1;
        }
    }
    return 0;
}

namespace {
// The same inputs go to both calls, and prepare must come first because it sets up the lane that
// throwBall then uses.
int runThrow(const ThrowInputs& inputs, const std::string& tracePath)
{
    SilentAudio audio;
    HeadlessLane lane(audio);
    lane.prepare(inputs);
    lane.throwBall(inputs);
    return reportDelivery(lane, tracePath);
}
} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Plays one delivery of Kegrush headless and prints the outcome as JSON"};
    // Exactly one subcommand must be given, which is what lets the end of main treat "neither of
    // the others" as a throw.
    app.require_subcommand(1);

    ThrowInputs inputs;
    // Held apart from `inputs`, so that leaving out --aim-angle keeps the default that ThrowInputs
    // starts with.
    float aimAngle = 0;
    std::string tracePath;
    CLI::App* throwCommand = app.add_subcommand("throw", "throw one ball at a fresh rack");
    throwCommand->add_option("--ball-x", inputs.ballX, "ball position across the lane")
        ->required()
        ->check(finiteIn(-21, 21));
    throwCommand->add_option("--aim-x", inputs.aimX, "where the aim target was stopped")
        ->required()
        ->check(finiteIn(-21, 21));
    throwCommand->add_option("--power", inputs.power, "power meter")->required()->check(finiteIn(0, 1));
    throwCommand->add_option("--spin", inputs.spin, "spin meter in degrees")->required()->check(finiteIn(-45, 90));
    CLI::Option* aimAngleOption =
        throwCommand
            ->add_option("--aim-angle", aimAngle,
                         "aim angle in degrees (default: from the ball to the aim target, as the game shows it)")
            ->check(finiteIn(-90, 90));
    throwCommand->add_option("--seed", inputs.seed, "random seed of the rack's turn angles")
        ->check(CLI::Range(0u, 4294967295u));
    throwCommand->add_option("--trace", tracePath, "write every step's ball and pin positions as CSV");
    // Both results must stay alive through parsing and the run calls below, as they own the
    // options that the parser fills in.
    const GameCommands gameCommands = addGameCommands(app);
    const ReplayCommand replayCommand = addReplayCommand(app);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Called for the message it prints; its own exit code is dropped so that each kind of bad
        // command line gives 2.
        app.exit(e);
        return 2;
    }
    // A negative status means that the command was not the one given, so 0 counts as handled and
    // ends the program here.
    if (const int status = runGameCommands(gameCommands); status >= 0) return status;
    if (const int status = runReplayCommand(replayCommand); status >= 0) return status;
    // The count tells an explicit angle of 0 from one that was not given, which the value alone
    // cannot do.
    if (aimAngleOption->count() > 0) inputs.aimAngle = aimAngle;
    return runThrow(inputs, tracePath);
}
