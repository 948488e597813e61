// Sound figures: decoding the start-up bank, the mixer's CPU per second of output
// with 20 voices, and the time from playSound to the first frame the listener hears
// with a 512-frame device buffer. Runs on SDL's disk driver (no sound card needed).
//
//   bench_audio [game folder]   (default: the build's game folder)
#include "audio/decoder.h"
#include "audio/mixer_audio.h"
#include "audio/sound_bank.h"
#include "base/paths.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
double msSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// User plus system time of all the process's threads, so mixing done on SDL's audio thread is
// counted as well.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Has to run before the audio device is opened, because SDL reads these variables while it starts
// the driver. Existing values are overwritten, and a negative delay clears one left by an earlier
// benchmark.
void useDiskDriver(const char* file, int bufferDelayMs)
{
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file, 1);
    if (bufferDelayMs >= 0) {
        setenv("SDL_DISKAUDIODELAY", std::to_string(bufferDelayMs).c_str(), 1);
    } else {
        unsetenv("SDL_DISKAUDIODELAY"); // the driver's own pace: one buffer's duration
    }
}

// What loadSound does per entry, without the mixer: decode samples, open streams.
void benchStartupDecode(const fs::path& gameFolder)
{
    int present = 0;
    double audioSeconds = 0;
    const Clock::time_point start = Clock::now();
    for (const StartupSound& sound : kStartupSounds) {
        std::optional<fs::path> file = resolvePath(sound.path, gameFolder);
        if (!file) continue;
        ++present;
        if (sound.kind == SoundKind::Sample) {
            // A file that fails to decode still counts as present but adds no seconds.
            if (std::optional<DecodedSound> decoded = decodeSoundFile(*file)) audioSeconds += double(decoded->frames()) / kMixRate;
        } else {
            // The stream is dropped at once: only the cost of opening it belongs to start-up.
            StreamDecoder::open(*file);
        }
    }
    std::printf("start-up bank: %d of %zu files present in %s, decoded in %.1f ms (%.1f s of effects)\n", present,
                kStartupSounds.size(), gameFolder.c_str(), msSince(start), audioSeconds);

    // Until the generated sounds exist: every decodable public test file, for scale.
    const fs::path testdata = fs::path(KEGRUSH_TESTDATA) / "audio";
    int decoded = 0;
    audioSeconds = 0;
    const Clock::time_point publicStart = Clock::now();
    std::error_code error;
    for (fs::recursive_directory_iterator it(testdata, error), end; !error && it != end; it.increment(error)) {
        // The notes kept among the test files are no audio; other files that fail to decode are
        // simply left out of the count.
        if (!it->is_regular_file() || it->path().extension() == ".md") continue;
        if (std::optional<DecodedSound> sound = decodeSoundFile(it->path())) {
            ++decoded;
            audioSeconds += double(sound->frames()) / kMixRate;
        }
    }
    std::printf("public test files: %d decoded in %.1f ms (%.1f s of audio)\n", decoded, msSince(publicStart), audioSeconds);
}

// Added to on the audio thread and read on the main one, hence atomic.
std::atomic<uint64_t> mixedBytes{0};
void SDLCALL countMixed(void*, Uint8*, int length) { mixedBytes += uint64_t(length); }

void writeNoiseWav(const fs::path& file, int frames)
{
    std::ofstream out(file, std::ios::binary);
    auto put = [&](uint32_t v, int bytes) { for (int i = 0; i < bytes; ++i) out.put(char((v >> (8 * i)) & 0xff)); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36. With 44100 frames of 2 bytes the field is 88236.
    put(36 + uint32_t(frames) * 2, 4);
    out.write("WAVEfmt ", 8);
    // A 16-byte format chunk: PCM, mono, 44100 Hz, 88200 bytes a second, 2 bytes a frame, 16 bits
    // a sample.
    put(16, 4); put(1, 2); put(1, 2); put(44100, 4); put(88200, 4); put(2, 2); put(16, 2);
    out.write("data", 4);
    put(uint32_t(frames) * 2, 4);
    // A fixed seed gives each run the same noise, so figures can be compared.
    uint32_t seed = 12345;
    for (int i = 0; i < frames; ++i) {
        seed = seed * 1103515245u + 12345u;
        put((seed >> 16) & 0x1fffu, 2); // quiet noise: 20 voices never clip
    }
}

// CPU the whole process spends per second of output, the device running flat out.
double cpuPerOutputSecond(MixerAudio& audio, double wallSeconds)
{
    // countMixed must already be installed as the post-mix hook, or nothing is counted and the
    // result is 0.
    mixedBytes = 0;
    const double cpuStart = cpuSeconds();
    std::this_thread::sleep_for(std::chrono::duration<double>(wallSeconds));
    const double cpu = cpuSeconds() - cpuStart;
    // A frame is 4 bytes, two channels of 16 bits. If 0.05 s of CPU goes into 10 s of output, the
    // result is 0.5 percent.
    const double outputSeconds = double(mixedBytes.load()) / (4.0 * kMixRate);
    (void)audio;
    return outputSeconds > 0 ? 100.0 * cpu / outputSeconds : 0.0;
}

void benchMixerCpu(const fs::path& scratch)
{
    // Without a delay the driver takes buffers as fast as they are mixed, so far more output can
    // be measured than the wall time would hold.
    useDiskDriver("/dev/null", 0);
    writeNoiseWav(scratch / "noise.wav", 44100);
    MixerSettings settings;
    settings.folder = scratch;
    std::unique_ptr<MixerAudio> audio = MixerAudio::open(settings);
    if (!audio) return;
    audio->loadSound("noise.wav", SoundKind::Sample, 25, kSampleLoop);
    Mix_SetPostMix(countMixed, nullptr);
    // Measured before the first voice starts, as the baseline of device and driver alone.
    const double idle = cpuPerOutputSecond(*audio, 1.0);
    for (int voice = 0; voice < 20; ++voice) audio->playSound(0, 40 + voice, voice * 10 - 100);
    const double busy = cpuPerOutputSecond(*audio, 2.0);
    Mix_SetPostMix(nullptr, nullptr);
    std::printf("mixer CPU per second of output: %.2f %% of one core with 20 voices (%.2f %% with none;"
                " both include the disk driver)\n", busy, idle);
}

// The post-mix hook sees each buffer as the device callback produces it; on a real
// device that buffer starts to sound once the one before it has played out.
struct LatencyProbe {
    // Set by the main thread for one play and cleared by the callback at the first sound, so later
    // buffers of the same click do not overwrite the time.
    std::atomic<bool> armed{false};
    std::atomic<int64_t> heardAtNs{0};
};

void SDLCALL watchForSound(void* probe, Uint8* stream, int length)
{
    auto& p = *static_cast<LatencyProbe*>(probe);
    if (!p.armed) return;
    const auto* samples = reinterpret_cast<const int16_t*>(stream);
    // Silence is exactly zero here, so the first sample that is not zero marks the start of the
    // click.
    for (int i = 0; i < length / 2; ++i) {
        if (samples[i] == 0) continue;
        // Left and right samples alternate, so sample 7 belongs to frame 3.
        const int frame = i / 2;
        const auto now = Clock::now().time_since_epoch();
        // Widened first, since 3 frames times 1000000000 would already overflow 32 bits.
        const int64_t offsetNs = int64_t(frame) * 1000000000 / kMixRate;
        p.heardAtNs = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() + offsetNs;
        p.armed = false;
        return;
    }
}

void benchLatency(const fs::path& scratch)
{
    useDiskDriver("/dev/null", -1);
    writeNoiseWav(scratch / "click.wav", 441);
    MixerSettings settings;
    settings.folder = scratch;
    settings.bufferFrames = 512;
    std::unique_ptr<MixerAudio> audio = MixerAudio::open(settings);
    if (!audio) return;
    audio->loadSound("click.wav", SoundKind::Sample, 1, kSampleOverPos);
    LatencyProbe probe;
    Mix_SetPostMix(watchForSound, &probe);
    const double bufferMs = 512.0 * 1000.0 / kMixRate;
    std::vector<double> latencies;
    uint32_t seed = 1;
    for (int i = 0; i < 60; ++i) {
        // Plays land anywhere between two device callbacks.
        seed = seed * 1103515245u + 12345u;
        // Waits from 20 ms to just under 32 ms, longer than the 441-frame click of 10 ms, so that
        // the previous play has died away before the probe is armed.
        std::this_thread::sleep_for(std::chrono::microseconds(20000 + (seed >> 16) % 12000));
        // Cleared before arming: the other way round, a time the callback had just recorded could
        // be wiped out.
        probe.heardAtNs = 0;
        probe.armed = true;
        // Taken before the call, so the time spent inside playSound is part of the latency.
        const auto played = Clock::now().time_since_epoch();
        audio->playSound(0, 100, 0);
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(500);
        while (probe.heardAtNs == 0 && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::microseconds(200));
        // A play not heard within 500 ms is dropped, so the median and the worst case cover only
        // the plays that were heard.
        if (probe.heardAtNs == 0) continue;
        const double mixedMs = double(probe.heardAtNs - std::chrono::duration_cast<std::chrono::nanoseconds>(played).count()) / 1e6;
        latencies.push_back(mixedMs + bufferMs);
    }
    // The hook holds a pointer to probe, which is destroyed before audio is, so it must be
    // detached while both still exist.
    Mix_SetPostMix(nullptr, nullptr);
    if (latencies.empty()) return;
    // Sorting puts the worst case last and the median in the middle; with all 60 plays heard that
    // is index 30, the upper of the two middle values.
    std::sort(latencies.begin(), latencies.end());
    std::printf("playSound to first audible frame (512-frame buffer, %zu plays): median %.1f ms, worst %.1f ms"
                " (mixing wait + one %.1f ms buffer queued ahead)\n",
                latencies.size(), latencies[latencies.size() / 2], latencies.back(), bufferMs);
}
} // namespace

int main(int argc, char** argv)
{
    const fs::path gameFolder = argc > 1 ? fs::path(argv[1]) : fs::path(KEGRUSH_GAME_DIR);
    // The process id keeps two runs at the same time from sharing, and deleting, one folder.
    const fs::path scratch = fs::temp_directory_path() / ("kegrush-audio-bench-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    // Starts no subsystem: audio waits until each benchmark has set its own driver variables.
    SDL_Init(0);
    benchStartupDecode(gameFolder);
    benchMixerCpu(scratch);
    benchLatency(scratch);
    SDL_Quit();
    fs::remove_all(scratch);
    return 0;
}
