/*
 * Turns one headless delivery into a list of sound calls stamped with mixer frames, then plays
 * such a list through a real mixer and saves the output as a WAV file. Recording runs on the
 * caller's thread and shifts the stamps so that the delivery begins kLeadFrames into the capture.
 * For playback the caller fills a Replay and hands it to the post-mix hook, which copies each
 * buffer and makes the calls that have come due. The caller only polls `done` meanwhile, and it
 * removes the hook before it reads the samples or closes the mixer.
 */
#include "mixer_capture.h"

#include "audio/mixer_audio.h"
#include "audio/playlist.h"
#include "audio/sound_bank.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>

namespace fs = std::filesystem;

namespace {
// A tick is 4 ms of game time.
constexpr double kFramesPerTick = kMixRate * 4.0 / 1000.0;
constexpr int kTuneSlot = 1; // Song05-1, the loudest of the five
constexpr int16_t kDefaultMusicVolume = 2;

// Rounds once from the whole tick count instead of adding up rounded ticks, so a stamp is at most
// half a frame off however long the game has run.
int64_t framesAt(int64_t ticks) { return std::llround(double(ticks) * kFramesPerTick); }

// The game's sound calls with the frame of game time they came at. The headless
// game plays no music and loads nothing: the bank is the mixer's.
class ScriptRecorder final : public Audio {
public:
    // Null until the game exists, because the game's constructor already needs the recorder; a
    // call made in that time is stamped 0.
    const HeadlessGame* game = nullptr;
    std::vector<TimedCall> calls;

    SoundHandle loadSound(const std::string&, SoundKind, int, uint32_t) override { return 0; }
    void playSound(int index, int volume, int pan) override { calls.push_back({now(), false, index, volume, pan}); }
    // The zero volume and pan are fillers, which makeCallsDue does not read for a stop.
    void stopSound(int index) override { calls.push_back({now(), true, index, 0, 0}); }
    void freeStream(SoundHandle) override {}
    void playStream(SoundHandle, bool) override {}
    void stopStream(SoundHandle) override {}
    void rewindStream(SoundHandle) override {}
    void setStreamVolume(SoundHandle, int) override {}
    bool isStreamPlaying(SoundHandle) override { return false; }

private:
    int64_t now() const { return game ? framesAt(game->ticks()) : 0; }
};

// What the post-mix hook replays and keeps; touched only by the audio thread once
// the hook is set, until `done`.
struct Replay {
    MixerAudio* audio = nullptr;
    SoundHandle tune = 0;
    const std::vector<TimedCall>* calls = nullptr;
    int64_t length = 0;
    // Index of the first call not made yet. It only moves forward, so the calls have to be in
    // frame order: an early one behind a late one would wait for it.
    size_t next = 0;
    bool started = false;
    std::vector<int16_t> captured;
    std::atomic<bool> done{false};
};

// Makes the calls stamped at or before `frame`, the start of the next buffer. With buffers of 512
// frames, a call stamped 100 is made once 512 frames are captured, and one stamped 600 waits until
// 1024.
void makeCallsDue(Replay& replay, int64_t frame)
{
    const std::vector<TimedCall>& calls = *replay.calls;
    for (; replay.next < calls.size() && calls[replay.next].frame <= frame; ++replay.next) {
        const TimedCall& call = calls[replay.next];
        if (call.stop) {
            replay.audio->stopSound(call.index);
        } else {
            replay.audio->playSound(call.index, call.volume, call.pan);
        }
    }
}

void afterEachBuffer(void* data, Uint8* stream, int length)
{
    auto& replay = *static_cast<Replay*>(data);
    // The hook can still run between the last buffer and its removal; returning here leaves the
    // finished capture alone.
    if (replay.done) return;
    if (!replay.started) {
        // This buffer was mixed before the hook was set: the capture starts with the next.
        replay.started = true;
        // A zero handle means a capture without music. The tune starts here so that it begins with
        // the first buffer kept.
        if (replay.tune) replay.audio->playStream(replay.tune, true);
        makeCallsDue(replay, 0);
        return;
    }
    const auto* samples = reinterpret_cast<const int16_t*>(stream);
    // SDL gives the length in bytes, and the cast relies on the mixer putting out 16-bit samples.
    replay.captured.insert(replay.captured.end(), samples, samples + size_t(length) / sizeof(int16_t));
    const auto frames = int64_t(replay.captured.size() / kMixChannels);
    // The capture ends on a whole buffer, so it can run past `length` by less than one buffer.
    if (frames >= replay.length) {
        replay.done = true;
        return;
    }
    makeCallsDue(replay, frames);
}

void writeWav(const fs::path& file, const std::vector<int16_t>& samples)
{
    std::ofstream out(file, std::ios::binary);
    // Both helpers write the low byte first, as WAV requires, whatever the byte order of the
    // machine.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(char((v >> (8 * i)) & 0xff)); };
    auto u16 = [&](uint32_t v) { for (int i = 0; i < 2; ++i) out.put(char((v >> (8 * i)) & 0xff)); };
    const auto bytes = uint32_t(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size counts what follows it: 4 bytes of WAVE, 24 of the format chunk, 8 of the data
    // chunk's header, then the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(kMixChannels);
    u32(kMixRate);
    u32(kMixRate * kMixChannels * 2);
    u16(kMixChannels * 2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (int16_t s : samples) u16(uint16_t(s));
}

// The disk driver needs no sound card and mixes as fast as the hook lets it. Its own
// file beside the WAV is only where the device writes; the capture is the hook's copy.
fs::path useDiskDriver(const fs::path& wav)
{
    const fs::path device = fs::path(wav).replace_extension(".raw");
    // SDL reads these when it opens the audio device, so they have to be set before
    // MixerAudio::open. The final 1 replaces values already in the environment.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", device.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    return device;
}
} // namespace

std::optional<RecordedDelivery> recordDelivery(const std::string& name, const ThrowPlan& plan)
{
    ScriptRecorder recorder;
    HeadlessGame game(recorder, 1);
    recorder.game = &game;
    if (!game.startGame()) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), game.failure().c_str());
        return std::nullopt;
    }
    // Drops the calls made while the game was starting, so that the list holds the delivery alone.
    recorder.calls.clear();
    const int64_t start = framesAt(game.ticks());
    const std::optional<DeliveryReport> report = game.playDelivery(plan);
    if (!report) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), game.failure().c_str());
        return std::nullopt;
    }
    RecordedDelivery recorded{std::move(recorder.calls), *report};
    // A call made as the delivery starts lands on kLeadFrames; with a start at frame 1000, one
    // stamped 1500 moves to kLeadFrames + 500.
    for (TimedCall& call : recorded.calls) call.frame -= start - kLeadFrames;
    return recorded;
}

bool captureMix(const fs::path& gameFolder, const MixCapture& what, const fs::path& wav)
{
    const fs::path device = useDiskDriver(wav);
    MixerSettings settings;
    settings.folder = gameFolder;
    settings.limitMix = what.limited;
    std::unique_ptr<MixerAudio> audio = MixerAudio::open(settings);
    if (!audio) return false;
    MusicState music;
    loadStartupSounds(*audio, music);

    Replay replay;
    replay.audio = audio.get();
    if (what.withMusic) {
        replay.tune = music.musicStreams[kTuneSlot];
        audio->setStreamVolume(replay.tune, musicLevel(kDefaultMusicVolume));
    }
    replay.calls = what.calls;
    // Takes the last call as the latest, which again needs frame order. A single call at half a
    // second with a three-second tail gives 3.5 seconds.
    replay.length = (what.calls->empty() ? 0 : what.calls->back().frame) + what.tailFrames;
    // The audio thread may enter the hook at once, so the replay has to be complete before this
    // line.
    Mix_SetPostMix(afterEachBuffer, &replay);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!replay.done && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Comes before the mixer is closed and before `replay` goes out of scope, since the hook uses
    // both.
    Mix_SetPostMix(nullptr, nullptr);
    audio.reset();
    // The device's own file is removed after the mixer has closed, and also when the capture has
    // timed out.
    fs::remove(device);
    if (!replay.done) {
        std::fprintf(stderr, "the capture %s never finished\n", wav.c_str());
        return false;
    }
    writeWav(wav, replay.captured);
    return true;
}
