#pragma once
#include "audio/mixer_audio.h"
#include "support/temp_folder.h"

#include <SDL.h>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

// The real mixer writing to a file through SDL's "disk" driver, for tests that listen
// to what comes out. `bufferDelayMs` is how long the driver waits per 512-frame
// buffer: 0 runs as fast as it can, 2 about six times real time, -1 real time.
class DiskOutput {
public:
    explicit DiskOutput(int bufferDelayMs = 2) : file_(folder_ / "out.raw")
    {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
        if (bufferDelayMs >= 0) {
            setenv("SDL_DISKAUDIODELAY", std::to_string(bufferDelayMs).c_str(), 1);
        } else {
            unsetenv("SDL_DISKAUDIODELAY");
        }
    }

    const TempFolder& folder() const { return folder_; }
    const std::filesystem::path& file() const { return file_; }

    std::unique_ptr<MixerAudio> open()
    {
        MixerSettings settings;
        settings.folder = folder_.path();
        return MixerAudio::open(settings);
    }

    // Stereo frames the device has written so far (the file is written in blocks).
    size_t framesWritten() const
    {
        std::error_code error;
        const auto bytes = std::filesystem::file_size(file_, error);
        return error ? 0 : size_t(bytes) / 4;
    }

    // Waits until `frames` more frames of output exist (at most ten seconds).
    void waitFrames(size_t frames) const
    {
        const size_t target = framesWritten() + frames;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (framesWritten() < target && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    template <class Done>
    static bool waitUntil(Done done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // The whole output, interleaved left/right; read once the mixer is closed.
    std::vector<int16_t> samples() const
    {
        std::vector<uint8_t> bytes = readAll(file_);
        std::vector<int16_t> out(bytes.size() / 2);
        for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
        return out;
    }

private:
    TempFolder folder_;
    std::filesystem::path file_;
};

// The output cut into stretches of constant level on one channel, shorter ones
// (a playback starting inside a buffer) dropped: what a listener would call steps.
struct Step {
    int level;
    size_t frames;
};

inline std::vector<Step> stepsOf(const std::vector<int16_t>& samples, int channel, size_t shortest)
{
    std::vector<Step> steps;
    for (size_t i = size_t(channel); i < samples.size(); i += 2) {
        if (!steps.empty() && steps.back().level == samples[i]) {
            steps.back().frames += 1;
        } else {
            steps.push_back({samples[i], 1});
        }
    }
    std::vector<Step> kept;
    for (const Step& step : steps) {
        if (step.frames < shortest) continue;
        if (!kept.empty() && kept.back().level == step.level) {
            kept.back().frames += step.frames;
        } else {
            kept.push_back(step);
        }
    }
    return kept;
}
