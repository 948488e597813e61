// A scripted strike and a scripted miss played through the real mixer on SDL's disk
// driver, each captured twice: as heard, and with the voice lines silent (played at
// volume 0, so the mixer still treats them as sounding). The difference of the two is
// the voice line alone; the second is everything else as it sounds under the line.
// bench/voice_mix.py reads the captures and prints the figures.
//
//   bench_voice_capture GAME_FOLDER OUT_FOLDER
//
// Both captures replay the same recorded calls (mixer_capture.h), so they differ only
// in the voice lines' volume.
#include "mixer_capture.h"

#include "audio/voice_lines.h"
#include "game/user_files.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// After the last call: the longest line is 4.2 s, then the release of the ducking.
constexpr int64_t kTailFrames = kMixRate * 6;

struct Script {
    std::string name;
    ThrowPlan plan;
    bool wantStrike;
};

// The last voice line the delivery played, or -1.
int voiceLineOf(const std::vector<TimedCall>& calls)
{
    int line = -1;
    for (const TimedCall& call : calls) {
        if (!call.stop && isVoiceLine(call.index)) line = call.index;
    }
    return line;
}

std::vector<TimedCall> withVoicesSilent(std::vector<TimedCall> calls)
{
    for (TimedCall& call : calls) {
        if (!call.stop && isVoiceLine(call.index)) call.volume = 0;
    }
    return calls;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s GAME_FOLDER OUT_FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path game = argv[1], out = argv[2];
    fs::create_directories(out);
    // From the right into the 1-3 pocket; across into the right gutter.
    const Script scripts[] = {
        {"strike", {10, 8, 1, 20}, true},
        {"miss", {15, 21, 1, -10}, false},
    };
    for (const Script& script : scripts) {
        const std::optional<RecordedDelivery> recorded = recordDelivery(script.name, script.plan);
        if (!recorded) return 1;
        if ((recorded->report.mark == kStrikeMark) != script.wantStrike) {
            std::fprintf(stderr, "%s: the throw gave mark %d\n", script.name.c_str(), recorded->report.mark);
            return 1;
        }
        const int voiceLine = voiceLineOf(recorded->calls);
        if (voiceLine < 0) {
            std::fprintf(stderr, "%s: no voice line was played\n", script.name.c_str());
            return 1;
        }
        const std::vector<TimedCall> voiceless = withVoicesSilent(recorded->calls);
        if (!captureMix(game, {&recorded->calls, kTailFrames}, out / (script.name + "-heard.wav"))) return 1;
        if (!captureMix(game, {&voiceless, kTailFrames}, out / (script.name + "-voiceless.wav"))) return 1;
        std::printf("%s line %d\n", script.name.c_str(), voiceLine);
    }
    return 0;
}
