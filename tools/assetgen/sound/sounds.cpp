/*
 * Renders the game's effects, stings, voice lines and tunes and encodes them into the game folder.
 * generateSounds creates the folders, then queues closures that each synthesise a group of sounds
 * and write it out. runJobs shares the queue among up to four threads and joins them before
 * returning, so the closures may hold references to generateSounds' locals. A failure is printed
 * and turns the final result false, but the remaining jobs still run.
 */
#include "tools/assetgen/sound/sounds.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/assetgen/sound/effects.h"
#include "tools/assetgen/sound/encode.h"
#include "tools/assetgen/sound/music.h"
#include "tools/assetgen/sound/stings.h"
#include "tools/assetgen/sound/voices.h"

namespace fs = std::filesystem;

namespace {
constexpr int kEffectBitRate = 128000;
constexpr int kVoiceBitRate = 96000;
constexpr int kMusicBitRate = 160000;

// Sets no rate, so the signal is taken to be at Pcm's default rate.
Pcm monoPcm(const dsp::Signal& s)
{
    Pcm pcm;
    pcm.channels = 1;
    pcm.samples = s;
    return pcm;
}

// The extension in the effect's own file name picks the encoder: exactly ".wav" gives a WAV,
// anything else an MP3.
bool writeEffect(const fs::path& folder, const Effect& e, std::string* error)
{
    fs::path file = folder / e.file;
    if (file.extension() == ".wav") return writeWav(file, monoPcm(e.signal), error);
    return writeMp3(file, monoPcm(e.signal), kEffectBitRate, error);
}

// Runs the jobs on a few threads; each job writes its own files, so the output does
// not depend on the order they finish in.
bool runJobs(const std::vector<std::function<bool(std::string*)>>& jobs)
{
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    std::mutex reportLock;
    auto worker = [&] {
        // The atomic increment hands each index to one thread only; a thread stops once its index
        // reaches the job count.
        for (size_t i; (i = next++) < jobs.size();) {
            std::string error;
            if (!jobs[i](&error)) {
                std::lock_guard lock(reportLock);
                std::fprintf(stderr, "assetgen: sound: %s\n", error.c_str());
                ok = false;
            }
        }
    };
    // hardware_concurrency may return 0 when unknown, which becomes one thread; 16 becomes 4.
    unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < count; ++t) threads.emplace_back(worker);
    for (auto& t : threads) t.join();
    return ok;
}
} // namespace

bool generateSounds(const fs::path& gameFolder)
{
    const fs::path soundFolder = gameFolder / "data" / "sound";
    const fs::path vocalFolder = soundFolder / "vocals";
    const fs::path tuneFolder = gameFolder / "Tunes";
    std::error_code ec;
    for (const fs::path& folder : {soundFolder, vocalFolder, tuneFolder}) fs::create_directories(folder, ec);

    std::vector<std::function<bool(std::string*)>> jobs;
    jobs.push_back([&](std::string* error) {
        for (const Effect& e : makeEffects())
            if (!writeEffect(soundFolder, e, error)) return false;
        return true;
    });
    jobs.push_back([&](std::string* error) {
        for (const Effect& e : makeStings())
            if (!writeEffect(soundFolder, e, error)) return false;
        return true;
    });
    // The speech synthesiser is one per process: all lines in one job.
    jobs.push_back([&](std::string* error) {
        std::vector<VoiceLine> lines = makeVoiceLines(error);
        // An empty list means the voice did not load, and makeVoiceLines has already filled in the
        // error.
        if (lines.empty()) return false;
        for (const VoiceLine& line : lines)
            if (!writeMp3(vocalFolder / line.file, monoPcm(line.signal), kVoiceBitRate, error)) return false;
        return true;
    });
    const std::vector<std::string> tunes = tuneFiles();
    for (size_t i = 0; i < tunes.size(); ++i) {
        // The index is captured by value because the loop variable changes and is gone before the
        // job runs.
        jobs.push_back([&gameFolder, i](std::string* error) {
            Tune tune = makeTune(i);
            return writeWma(gameFolder / tune.file, tune.pcm, kMusicBitRate, error);
        });
    }
    // The longest jobs first, so the threads finish together.
    std::reverse(jobs.begin(), jobs.end());
    return runJobs(jobs);
}
