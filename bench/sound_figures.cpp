// The figures docs/sound.md gives for the lane's sounds, read from the files as the
// game decodes them: peak and RMS, where the energy lies, the attack's share above
// 2 kHz, and the strongest ringing modes.
//
//   bench_sound_figures GAME_FOLDER
#include "audio/decoder.h"
#include "tools/assetgen/sound/dsp.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {
// The floor of 1e-9 keeps a silent file's level of 0 away from log10, which would give minus
// infinity; silence prints as -180 dB instead. A level of 0.5 gives about -6.0.
float dbOf(float level) { return 20.0f * std::log10(std::max(level, 1e-9f)); }
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s GAME_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "data" / "sound";
    const char* files[] = {"BallHitPin.mp3", "PinHitPin.mp3", "PinLand.mp3", "PinHitWall.mp3",
                           "BackWall.mp3",   "StartRolling.mp3", "rolling.mp3", "RollingGutter.mp3"};
    std::printf("| File | Peak (dBFS) | RMS (dBFS) | < 50 Hz | < 200 Hz | 300-2000 Hz | > 2 kHz | > 4 kHz | "
                "attack > 2 kHz, first 20 ms | strongest modes above 400 Hz (Hz) |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    for (const char* file : files) {
        std::string error;
        const std::optional<DecodedSound> sound = decodeSoundFile(folder / file, &error);
        // The first file that cannot be decoded ends the run with status 1, so the rows already
        // printed stay as a partial table.
        if (!sound) {
            std::fprintf(stderr, "%s: %s\n", file, error.c_str());
            return 1;
        }
        dsp::Signal s(sound->frames());
        // Samples come two to a frame, so 2 * i takes the first channel alone; dividing by 32768
        // turns a sample of -16384 into -0.5.
        for (size_t i = 0; i < s.size(); ++i) s[i] = float(sound->samples[2 * i]) / 32768.0f;
        std::string modes;
        // Each mode leaves a space behind it, which is why the row's format ends in "%s|" with no
        // space of its own.
        for (float m : dsp::strongestModes(s, dsp::samplesFor(0.005), 6, 400)) modes += std::to_string(std::lround(m)) + " ";
        // The bands overlap and leave a gap, so a row's shares need not add up to 100: below 50 Hz
        // counts again in below 200 Hz, above 4 kHz again in above 2 kHz, and 200-300 Hz is in no
        // column.
        std::printf("| %s | %.1f | %.1f | %.1f %% | %.0f %% | %.0f %% | %.0f %% | %.1f %% | %.0f %% | %s|\n", file,
                    dbOf(dsp::peakOf(s)), dbOf(dsp::rmsOf(s)), 100 * dsp::bandShare(s, 0, 50),
                    100 * dsp::bandShare(s, 0, 200), 100 * dsp::bandShare(s, 300, 2000),
                    100 * dsp::bandShare(s, 2000, 22050), 100 * dsp::bandShare(s, 4000, 22050),
                    100 * dsp::attackShare(s, 2000, 0.02), modes.c_str());
    }
    return 0;
}
