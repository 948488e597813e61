#pragma once
#include <filesystem>
#include <string>
#include <vector>

// Finished audio in the generator's working form: floats in -1..1, interleaved.
struct Pcm {
    int rate = 44100;
    int channels = 1;
    std::vector<float> samples;
    size_t frames() const { return samples.size() / static_cast<size_t>(channels); }
};

// MP3 through LAME, with the gapless header so decoders trim the encoder's delay.
bool writeMp3(const std::filesystem::path& file, const Pcm& pcm, int bitRate, std::string* error);
// WMA version 2 in an ASF file. Decoders drop the codec's first frame, so the
// encoder is fed one frame of silence first; the end is padded to whole frames.
bool writeWma(const std::filesystem::path& file, const Pcm& pcm, int bitRate, std::string* error);
// 16-bit PCM WAV.
bool writeWav(const std::filesystem::path& file, const Pcm& pcm, std::string* error);

// Frames a WMA decoder swallows at the start of a file.
inline constexpr int kWmaFrame = 2048;
