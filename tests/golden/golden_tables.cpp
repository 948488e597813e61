// golden_tables throws|games|sounds: prints one of the stored reference tables of
// tests/golden as today's code produces it. The comparison test diffs this output
// against the stored file; regenerating a file is redirecting this output into it.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "headless/headless_game.h"
#include "headless/headless_lane.h"
#include "physics/lane.h"
#include "support/recording_audio.h"

namespace {
// Inputs of a throw, each already a short decimal so the table shows it exactly.
ThrowInputs throwAt(double ballX, double aimX, double power, double spin, uint32_t seed = 1)
{
    ThrowInputs inputs;
    inputs.ballX = static_cast<float>(ballX);
    inputs.aimX = static_cast<float>(aimX);
    inputs.power = static_cast<float>(power);
    inputs.spin = static_cast<float>(spin);
    inputs.seed = seed;
    return inputs;
}

ThrowInputs aimedThrow(double ballX, double aimX, double power, double spin, double aimAngle)
{
    ThrowInputs inputs = throwAt(ballX, aimX, power, spin);
    inputs.aimAngle = static_cast<float>(aimAngle);
    return inputs;
}

// Van der Corput radical inverse: the Halton sequence spreads points evenly over a box
// without the gaps and clusters of random draws, and needs no stored seed.
double radicalInverse(unsigned index, unsigned base)
{
    double result = 0, digitWeight = 1.0 / base;
    for (; index > 0; index /= base, digitWeight /= base) result += (index % base) * digitWeight;
    return result;
}

double toStep(double value, double step) { return std::round(value / step) * step; }

// n throws spread over a box of ball x, aim x, power and spin, with the rack's seed varying too.
void addSpreadThrows(std::vector<ThrowInputs>& throws, unsigned first, unsigned n, const double (&low)[4],
                     const double (&high)[4])
{
    const double steps[4] = {0.1, 0.1, 0.01, 0.5};
    const unsigned bases[4] = {2, 3, 5, 7};
    for (unsigned i = first; i < first + n; ++i) {
        double v[4];
        for (int d = 0; d < 4; ++d) v[d] = toStep(low[d] + (high[d] - low[d]) * radicalInverse(i, bases[d]), steps[d]);
        throws.push_back(throwAt(v[0], v[1], v[2], v[3], 1 + i % 9));
    }
}

std::vector<ThrowInputs> goldenThrows()
{
    std::vector<ThrowInputs> throws;
    // The whole range of every meter, most of it ending in a gutter.
    addSpreadThrows(throws, 1, 220, {-21, -21, 0, -45}, {21, 21, 1, 90});
    // Where balls reach the rack: the outcomes that the pin physics decides.
    addSpreadThrows(throws, 1, 100, {-16, -9, 0.1, -25}, {16, 16, 1, 35});
    // Named cases: the documented paths, a fast ball whose pin 4 response moves the ball
    // onto pin 8 in the same step, the corners of the meters.
    for (const ThrowInputs& t :
         {throwAt(0, 0, 0.5, 0), throwAt(10, 12.6, 0.25, 22.5), throwAt(10, 8.4, 0.75, 22.5), throwAt(10, -21, 1, 45),
          throwAt(14, 0, 0.75, -18), throwAt(-21, -21, 0, -45), throwAt(21, 21, 1, 90), throwAt(21, -21, 1, -45),
          throwAt(-21, 21, 0, 90), throwAt(10, 8.4, 0.75, 10, 7)})
        throws.push_back(t);
    // An aim angle given outright rather than taken from the ball and the target.
    for (const ThrowInputs& t :
         {aimedThrow(0, 0, 0.5, 0, 0), aimedThrow(10, 0, 0.8, 0, -4), aimedThrow(-10, 0, 0.6, 10, 3.5),
          aimedThrow(5, 5, 1, 20, 12), aimedThrow(-15, -5, 0.3, -20, -12), aimedThrow(12, 3, 0.9, 15, 90),
          aimedThrow(-12, 3, 0.9, 15, -90), aimedThrow(3, 3, 0.65, 5, 1.25)})
        throws.push_back(t);
    return throws;
}

std::string standingList(const GameState& state)
{
    std::string list;
    for (int i = 0; i < 10; ++i)
        if (isStanding(state.lane.pins[i])) {
            if (!list.empty()) list += ',';
            list += std::to_string(i + 1);
        }
    return list.empty() ? "-" : list;
}

std::string aimAngleText(const ThrowInputs& inputs)
{
    if (!inputs.aimAngle) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(*inputs.aimAngle));
    return text;
}

void printThrows()
{
    std::printf("# ballX aimX power spin aimAngle seed : standing pinsDown gutter steps stateHash\n");
    for (const ThrowInputs& inputs : goldenThrows()) {
        SilentAudio audio;
        HeadlessLane lane(audio);
        lane.prepare(inputs);
        lane.throwBall(inputs);
        const int steps = lane.runDelivery();
        const GameState& state = lane.state();
        std::printf("%.1f %.1f %.2f %.1f %s %u : %s %d %d %d %016llx\n", static_cast<double>(inputs.ballX),
                    static_cast<double>(inputs.aimX), static_cast<double>(inputs.power),
                    static_cast<double>(inputs.spin), aimAngleText(inputs).c_str(), inputs.seed,
                    standingList(state).c_str(), countPinsDown(state.lane), state.lane.ball.gutterSide, steps,
                    static_cast<unsigned long long>(laneFingerprint(state.lane)));
    }
}

template <size_t N> std::string joined(const std::array<int16_t, N>& values)
{
    std::string text;
    for (int16_t v : values) {
        if (!text.empty()) text += ' ';
        text += std::to_string(v);
    }
    return text;
}

int printGames()
{
    const struct {
        const char* strategy;
        uint32_t seed;
    } games[] = {{"random", 1}, {"random", 2}, {"random", 3}, {"straight", 1}, {"pocket", 1}, {"pocket", 2}};
    for (const auto& g : games) {
        SilentAudio audio;
        HeadlessGame game(audio, g.seed);
        AutoPlayer player(*strategyNamed(g.strategy), g.seed);
        if (!game.startGame()) {
            std::fprintf(stderr, "golden_tables: %s %u: %s\n", g.strategy, g.seed, game.failure().c_str());
            return 1;
        }
        for (int delivery = 0; delivery < 21 && !game.state().delivery.gameComplete; ++delivery) {
            if (!game.playDelivery(player.nextThrow(game.state()))) {
                std::fprintf(stderr, "golden_tables: %s %u: %s\n", g.strategy, g.seed, game.failure().c_str());
                return 1;
            }
        }
        const ScoreSheet& score = game.state().score;
        std::printf("%s %u complete %d\n", g.strategy, g.seed, game.state().delivery.gameComplete);
        std::printf("  marks %s\n", joined(score.marks).c_str());
        std::printf("  splits %s\n", joined(score.splitFlags).c_str());
        std::printf("  totals %s\n", joined(score.frameTotals).c_str());
    }
    return 0;
}

void printSounds()
{
    const ThrowInputs deliveries[] = {throwAt(10, 12.6, 0.25, 22.5), throwAt(0, 0, 0.5, 0), throwAt(10, -21, 1, 45),
                                      throwAt(10, 8.4, 0.75, 22.5), throwAt(14, 0, 0.75, -18)};
    for (const ThrowInputs& inputs : deliveries) {
        std::printf("delivery %.1f %.1f %.2f %.1f\n", static_cast<double>(inputs.ballX),
                    static_cast<double>(inputs.aimX), static_cast<double>(inputs.power),
                    static_cast<double>(inputs.spin));
        RecordingAudio audio;
        HeadlessLane lane(audio);
        lane.prepare(inputs);
        lane.throwBall(inputs);
        size_t printed = 0;
        // Step by step so each call shows the physics step it came in (0: before the first).
        for (int step = 0; step <= 20000; ++step) {
            for (; printed < audio.calls.size(); ++printed) {
                const RecordingAudio::Call& play = audio.calls[printed];
                if (play.op != RecordingAudio::Op::Play) continue;
                std::printf("  step %d sound %d volume %d pan %d\n", step, play.index, play.volume, play.pan);
            }
            if (lane.deliveryRecorded()) break;
            lane.step();
        }
    }
}
} // namespace

int main(int argc, char** argv)
{
    const std::string table = argc == 2 ? argv[1] : "";
    if (table == "throws") {
        printThrows();
        return 0;
    }
    if (table == "games") return printGames();
    if (table == "sounds") {
        printSounds();
        return 0;
    }
    std::fprintf(stderr, "usage: golden_tables throws|games|sounds\n");
    return 2;
}
