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
// The game runs headless first and its sound calls are kept with the game time they
// came at; each capture then replays them from SDL_mixer's post-mix hook, after every
// device buffer making the calls due by the start of the next one, so each lands at
// the same frame on every run.
#include "audio/decoder.h"
#include "audio/limiter.h"
#include "audio/mixer_audio.h"
#include "audio/playlist.h"
#include "audio/sound_bank.h"
#include "game/user_files.h"
#include "headless/headless_game.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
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
constexpr int64_t kLeadFrames = kMixRate / 2;
constexpr int64_t kTailFrames = kMixRate * 3;
constexpr int kTuneSlot = 1; // Song05-1, the loudest of the five
constexpr int16_t kDefaultMusicVolume = 2;

struct TimedCall {
    int64_t frame;
    bool stop;
    int index, volume, pan;
};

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

// The calls from just before the throw until the next delivery is ready, shifted so
// that frame 0 is where the capture starts.
std::vector<TimedCall> recordScript(const Script& script)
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
    if (!outcomeIs(*report, script.outcome)) {
        std::fprintf(stderr, "%s: the throw left pins %03x\n", script.name.c_str(), report->standingMask);
        return {};
    }
    std::vector<TimedCall> calls;
    for (TimedCall call : recorder.calls) {
        call.frame -= start - kLeadFrames;
        calls.push_back(call);
    }
    return calls;
}

// What the post-mix hook replays and keeps; touched only by the audio thread once
// the hook is set, until `done`.
struct Replay {
    MixerAudio* audio = nullptr;
    SoundHandle tune = 0;
    const std::vector<TimedCall>* calls = nullptr;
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
            replay.audio->playSound(call.index, call.volume, call.pan);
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
        if (replay.tune) replay.audio->playStream(replay.tune, true);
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

struct Capture {
    const std::vector<TimedCall>* calls;
    bool withMusic;
    bool limited;
};

bool capture(const fs::path& game, const Capture& what, const fs::path& wav)
{
    const fs::path device = fs::path(wav).replace_extension(".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", device.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    MixerSettings settings;
    settings.folder = game;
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
    replay.length = (what.calls->empty() ? 0 : what.calls->back().frame) + kTailFrames;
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
        const std::vector<TimedCall> calls = recordScript(script);
        if (calls.empty()) return 1;
        if (!capture(game, {&calls, withMusic, !unlimited}, out / (script.name + ".wav"))) return 1;
        // Where the ball reaches the pins, for pictures of the crash.
        const auto firstHit = std::find_if(calls.begin(), calls.end(),
                                           [](const TimedCall& c) { return !c.stop && c.index == SoundBallHitPin; });
        std::printf("captured %s, the ball at the pins at %.3f s\n", script.name.c_str(),
                    firstHit == calls.end() ? -1.0 : double(firstHit->frame) / kMixRate);
    }
    // One ball on one pin, nothing else playing.
    const std::vector<TimedCall> single = {{kLeadFrames, false, SoundBallHitPin, -1, 0}};
    if (!capture(game, {&single, false, !unlimited}, out / "single.wav")) return 1;
    std::printf("captured single, the ball at the pins at %.3f s\n", double(kLeadFrames) / kMixRate);
    std::printf("limiter delay %d frames\n", unlimited ? 0 : int(limiterDelayFrames(makePeakLimiter())));
    return 0;
}
