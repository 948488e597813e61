// Ten scripted strikes and ten pocket hits played through the real mixer on SDL's disk
// driver at full effect volume, with the tune a game plays under them, each captured
// from just before the throw until the next delivery is ready: the output a player
// hears, to be searched for clipped samples. One more capture plays a single
// BallHitPin alone, the smallest crash there is. bench/crash_peaks.py reads them all
// and prints the figures.
//
//   bench_crash_capture GAME_FOLDER OUT_FOLDER [--unlimited] [--no-music]
//
// --unlimited opens the mixer without its limiter, to show what the limiter does;
// --no-music leaves the tune out, for pictures of the lane alone.
// Each capture replays the game's recorded calls (mixer_capture.h), so it is the same
// on every run.
#include "mixer_capture.h"

#include "audio/limiter.h"
#include "audio/sound_bank.h"
#include "game/user_files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// After the last call, for the crash's tail.
constexpr int64_t kTailFrames = kMixRate * 3;

enum class Outcome { Strike, PocketHit };

struct Script {
    std::string name;
    ThrowPlan plan;
    Outcome outcome;
};

// Ten strikes from all over the approach, and ten throws into the pocket that leave a
// pin or two: the fullest crashes the game makes, and the ones that come most often.
const std::vector<Script> kScripts = {
    {"strike0", {-10, -12, 0.8f, -20}, Outcome::Strike}, {"strike1", {-10, -2, 0.9f, 20}, Outcome::Strike},
    {"strike2", {-5, -4, 0.8f, 0}, Outcome::Strike},     {"strike3", {-5, 0, 0.8f, 30}, Outcome::Strike},
    {"strike4", {0, 2, 0.8f, 10}, Outcome::Strike},      {"strike5", {0, 6, 1, 10}, Outcome::Strike},
    {"strike6", {5, 0, 0.9f, -20}, Outcome::Strike},     {"strike7", {5, 6, 0.8f, 10}, Outcome::Strike},
    {"strike8", {10, 8, 1, 20}, Outcome::Strike},        {"strike9", {15, 6, 1, -20}, Outcome::Strike},
    {"pocket0", {-10, -10, 0.8f, -20}, Outcome::PocketHit}, {"pocket1", {-10, -4, 0.9f, 20}, Outcome::PocketHit},
    {"pocket2", {-10, 0, 0.9f, 30}, Outcome::PocketHit},    {"pocket3", {-5, -2, 0.9f, 0}, Outcome::PocketHit},
    {"pocket4", {-5, 4, 0.8f, 20}, Outcome::PocketHit},     {"pocket5", {0, -2, 1, 0}, Outcome::PocketHit},
    {"pocket6", {0, 4, 0.9f, 30}, Outcome::PocketHit},      {"pocket7", {5, 0, 0.9f, 10}, Outcome::PocketHit},
    {"pocket8", {5, 4, 0.9f, 30}, Outcome::PocketHit},      {"pocket9", {10, 0, 0.8f, -20}, Outcome::PocketHit},
};

bool outcomeIs(const DeliveryReport& report, Outcome outcome)
{
    if (outcome == Outcome::Strike) return report.mark == kStrikeMark;
    // The head pin and one of the pins beside it down, some still standing.
    const bool headDown = (report.standingMask & 1) == 0;
    const bool besideDown = (report.standingMask & 2) == 0 || (report.standingMask & 4) == 0;
    return report.mark != kStrikeMark && headDown && besideDown;
}
} // namespace

int main(int argc, char** argv)
{
    bool unlimited = false, withMusic = true, usage = argc < 3;
    for (int i = 3; i < argc; ++i) {
        const std::string flag = argv[i];
        unlimited = unlimited || flag == "--unlimited";
        withMusic = withMusic && flag != "--no-music";
        usage = usage || (flag != "--unlimited" && flag != "--no-music");
    }
    if (usage) {
        std::fprintf(stderr, "usage: %s GAME_FOLDER OUT_FOLDER [--unlimited] [--no-music]\n", argv[0]);
        return 2;
    }
    const fs::path game = argv[1], out = argv[2];
    fs::create_directories(out);
    for (const Script& script : kScripts) {
        const std::optional<RecordedDelivery> recorded = recordDelivery(script.name, script.plan);
        if (!recorded) return 1;
        if (!outcomeIs(recorded->report, script.outcome)) {
            std::fprintf(stderr, "%s: the throw left pins %03x\n", script.name.c_str(), recorded->report.standingMask);
            return 1;
        }
        const std::vector<TimedCall>& calls = recorded->calls;
        if (!captureMix(game, {&calls, kTailFrames, withMusic, !unlimited}, out / (script.name + ".wav"))) return 1;
        // Where the ball reaches the pins, for pictures of the crash.
        const auto firstHit = std::find_if(calls.begin(), calls.end(),
                                           [](const TimedCall& c) { return !c.stop && c.index == SoundBallHitPin; });
        std::printf("captured %s, the ball at the pins at %.3f s\n", script.name.c_str(),
                    firstHit == calls.end() ? -1.0 : double(firstHit->frame) / kMixRate);
    }
    // One ball on one pin, nothing else playing.
    const std::vector<TimedCall> single = {{kLeadFrames, false, SoundBallHitPin, -1, 0}};
    if (!captureMix(game, {&single, kTailFrames, false, !unlimited}, out / "single.wav")) return 1;
    std::printf("captured single, the ball at the pins at %.3f s\n", double(kLeadFrames) / kMixRate);
    std::printf("limiter delay %d frames\n", unlimited ? 0 : int(limiterDelayFrames(makePeakLimiter())));
    return 0;
}
