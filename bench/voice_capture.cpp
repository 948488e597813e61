// A scripted strike and a scripted miss played through the real mixer on SDL's disk
// driver, each captured twice: as heard, and with the voice lines silent (played at
// volume 0, so the mixer still treats them as sounding). The difference of the two is
// the voice line alone; the second is everything else as it sounds under the line.
// bench/voice_mix.py reads the captures and prints the figures.
//
//   bench_voice_capture GAME_FOLDER OUT_FOLDER
//
// The game runs headless first and its sound calls are kept with the game time they
// came at. Then each capture replays them from SDL_mixer's post-mix hook: after every
// device buffer, the calls due by the start of the next one are made, from the audio
// thread, so each lands at the same frame on every run, as the tick thread's calls
// land at the next buffer in the game.
#include "audio/decoder.h"
#include "audio/mixer_audio.h"
#include "audio/playlist.h"
#include "audio/sound_bank.h"
#include "audio/voice_lines.h"
#include "game/user_files.h"
#include "headless/headless_game.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr double kFramesPerTick = kMixRate * 4.0 / 1000.0;
// Before the throw, and after the last call (the longest line is 4.2 s, then the
// release of the ducking).
constexpr int64_t kLeadFrames = kMixRate / 2;
constexpr int64_t kTailFrames = kMixRate * 6;
// The tune a game plays under the deliveries, at the default music volume.
constexpr int kTuneSlot = 1; // Song05-1, the loudest of the five
constexpr int16_t kDefaultMusicVolume = 2;

struct TimedCall {
    int64_t frame;
    bool stop;
    int index, volume, pan;
};

// The game's sound calls with the frame of game time they came at. The headless
// game plays no music and loads nothing: the bank is the mixer's.
class ScriptRecorder final : public Audio {
public:
    const HeadlessGame* game = nullptr;
    std::vector<TimedCall> calls;

    SoundHandle loadSound(const std::string&, SoundKind, int, uint32_t) override { return 0; }
    void playSound(int index, int volume, int pan) override { calls.push_back({now(), false, index, volume, pan}); }
    void stopSound(int index) override { calls.push_back({now(), true, index, 0, 0}); }
    void freeStream(SoundHandle) override {}
    void playStream(SoundHandle, bool) override {}
    void stopStream(SoundHandle) override {}
    void rewindStream(SoundHandle) override {}
    void setStreamVolume(SoundHandle, int) override {}
    bool isStreamPlaying(SoundHandle) override { return false; }

private:
    int64_t now() const { return game ? std::llround(double(game->ticks()) * kFramesPerTick) : 0; }
};

struct Script {
    std::string name;
    ThrowPlan plan;
    bool wantStrike;
};

// The calls from just before the throw until the next delivery is ready, shifted so
// that frame 0 is where the capture starts.
std::vector<TimedCall> recordScript(const Script& script, int* voiceLine)
{
    ScriptRecorder recorder;
    HeadlessGame game(recorder, 1);
    recorder.game = &game;
    if (!game.startGame()) {
        std::fprintf(stderr, "%s: %s\n", script.name.c_str(), game.failure().c_str());
        return {};
    }
    recorder.calls.clear();
    const int64_t start = std::llround(double(game.ticks()) * kFramesPerTick);
    const std::optional<DeliveryReport> report = game.playDelivery(script.plan);
    if (!report) {
        std::fprintf(stderr, "%s: %s\n", script.name.c_str(), game.failure().c_str());
        return {};
    }
    if ((report->mark == kStrikeMark) != script.wantStrike) {
        std::fprintf(stderr, "%s: the throw gave mark %d\n", script.name.c_str(), report->mark);
        return {};
    }
    *voiceLine = -1;
    std::vector<TimedCall> calls;
    for (TimedCall call : recorder.calls) {
        call.frame -= start - kLeadFrames;
        calls.push_back(call);
        if (!call.stop && isVoiceLine(call.index)) *voiceLine = call.index;
    }
    return calls;
}

// What the post-mix hook replays and keeps; touched only by the audio thread once
// the hook is set, until `done`.
struct Replay {
    MixerAudio* audio = nullptr;
    SoundHandle tune = 0;
    const std::vector<TimedCall>* calls = nullptr;
    bool voicesSilent = false;
    int64_t length = 0;
    size_t next = 0;
    bool started = false;
    std::vector<int16_t> captured;
    std::atomic<bool> done{false};
};

void makeCallsDue(Replay& replay, int64_t frame)
{
    const std::vector<TimedCall>& calls = *replay.calls;
    for (; replay.next < calls.size() && calls[replay.next].frame <= frame; ++replay.next) {
        const TimedCall& call = calls[replay.next];
        if (call.stop) {
            replay.audio->stopSound(call.index);
        } else {
            const bool silenced = replay.voicesSilent && isVoiceLine(call.index);
            replay.audio->playSound(call.index, silenced ? 0 : call.volume, call.pan);
        }
    }
}

void afterEachBuffer(void* data, Uint8* stream, int length)
{
    auto& replay = *static_cast<Replay*>(data);
    if (replay.done) return;
    if (!replay.started) {
        // This buffer was mixed before the hook was set: the capture starts with the next.
        replay.started = true;
        replay.audio->playStream(replay.tune, true);
        makeCallsDue(replay, 0);
        return;
    }
    const auto* samples = reinterpret_cast<const int16_t*>(stream);
    replay.captured.insert(replay.captured.end(), samples, samples + size_t(length) / sizeof(int16_t));
    const auto frames = int64_t(replay.captured.size() / kMixChannels);
    if (frames >= replay.length) {
        replay.done = true;
        return;
    }
    makeCallsDue(replay, frames);
}

void writeWav(const fs::path& file, const std::vector<int16_t>& samples)
{
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(char((v >> (8 * i)) & 0xff)); };
    auto u16 = [&](uint32_t v) { for (int i = 0; i < 2; ++i) out.put(char((v >> (8 * i)) & 0xff)); };
    const auto bytes = uint32_t(samples.size() * 2);
    out.write("RIFF", 4);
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

bool capture(const fs::path& game, const std::vector<TimedCall>& calls, bool voicesSilent, const fs::path& wav)
{
    const fs::path device = fs::path(wav).replace_extension(".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", device.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    MixerSettings settings;
    settings.folder = game;
    std::unique_ptr<MixerAudio> audio = MixerAudio::open(settings);
    if (!audio) return false;
    MusicState music;
    loadStartupSounds(*audio, music);

    Replay replay;
    replay.audio = audio.get();
    replay.tune = music.musicStreams[kTuneSlot];
    audio->setStreamVolume(replay.tune, musicLevel(kDefaultMusicVolume));
    replay.calls = &calls;
    replay.voicesSilent = voicesSilent;
    replay.length = (calls.empty() ? 0 : calls.back().frame) + kTailFrames;
    Mix_SetPostMix(afterEachBuffer, &replay);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!replay.done && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Mix_SetPostMix(nullptr, nullptr);
    audio.reset();
    fs::remove(device);
    if (!replay.done) {
        std::fprintf(stderr, "the capture %s never finished\n", wav.c_str());
        return false;
    }
    writeWav(wav, replay.captured);
    return true;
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
        int voiceLine = -1;
        const std::vector<TimedCall> calls = recordScript(script, &voiceLine);
        if (calls.empty()) return 1;
        if (voiceLine < 0) {
            std::fprintf(stderr, "%s: no voice line was played\n", script.name.c_str());
            return 1;
        }
        if (!capture(game, calls, false, out / (script.name + "-heard.wav"))) return 1;
        if (!capture(game, calls, true, out / (script.name + "-voiceless.wav"))) return 1;
        std::printf("%s line %d\n", script.name.c_str(), voiceLine);
    }
    return 0;
}
