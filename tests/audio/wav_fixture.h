/*
 * Writes small WAV files for audio tests: writeLevelWav repeats one level for every sample and
 * hands the buffer to writeWav, which creates the folders, then puts out a 44-byte header and the
 * samples.
 */
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

// A 16-bit PCM WAV written by the test: `samples` interleaved over `channels`.
inline void writeWav(const std::filesystem::path& file, int rate, int channels, const std::vector<int16_t>& samples)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    // Puts the low byte first, whatever the byte order of the machine.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff)); };
    auto u16 = [&](uint32_t v) { for (int i = 0; i < 2; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff)); };
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The size counts what follows this field: 36 more header bytes plus the samples.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<uint32_t>(channels));
    u32(static_cast<uint32_t>(rate));
    // Bytes per second: 44100 Hz in mono gives 88200.
    u32(static_cast<uint32_t>(rate * channels * 2));
    u16(static_cast<uint32_t>(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (int16_t s : samples) u16(static_cast<uint16_t>(s));
}

// A constant level: after mixing, the output's value counts the voices sounding.
inline void writeLevelWav(const std::filesystem::path& file, int16_t level, int frames, int channels = 1)
{
    writeWav(file, 44100, channels, std::vector<int16_t>(size_t(frames) * size_t(channels), level));
}
