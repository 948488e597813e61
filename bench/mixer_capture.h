#pragma once
// A headless game's sound calls played again through the real mixer on SDL's disk
// driver, and what that mixer put out kept as a WAV file: what the capture benchmarks
// listen to.
//
// The game runs headless first and its sound calls are kept with the game time they
// came at. Then each capture replays them from SDL_mixer's post-mix hook: after every
// device buffer, the calls due by the start of the next one are made, from the audio
// thread, so each lands at the same frame on every run, as the tick thread's calls
// land at the next buffer in the game.
#include "audio/decoder.h"
#include "headless/headless_game.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Mixer frames before the throw in every capture.
inline constexpr int64_t kLeadFrames = kMixRate / 2;

// One sound call at the mixer frame it is due, frame 0 being where the capture starts.
struct TimedCall {
    int64_t frame;
    bool stop;
    int index, volume, pan;
};

struct RecordedDelivery {
    std::vector<TimedCall> calls;
    DeliveryReport report;
};

// One delivery of a new game: its calls from kLeadFrames before the throw until the
// next delivery is ready. Empty, with the reason on stderr under `name`, when the
// game cannot start or the throw cannot be played.
std::optional<RecordedDelivery> recordDelivery(const std::string& name, const ThrowPlan& plan);

struct MixCapture {
    const std::vector<TimedCall>* calls = nullptr;
    // How long the capture runs on after the last call, for the sounds to die away.
    int64_t tailFrames = 0;
    // The loudest of the game's tunes under the calls, at the default music volume.
    bool withMusic = true;
    bool limited = true;
};

// Plays `what` through a freshly opened mixer and writes what it put out to `wav`
// (16-bit stereo at kMixRate). False, with the reason on stderr, when the mixer
// cannot be opened or the capture does not finish within two minutes.
bool captureMix(const std::filesystem::path& gameFolder, const MixCapture& what, const std::filesystem::path& wav);
