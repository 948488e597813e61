#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// FFmpeg behind two small entry points: a whole file decoded into memory (effects and
// voice lines) and a decoder that hands out a file piece by piece (music). Both give
// signed 16-bit stereo at the mixer's rate, interleaved left/right.
inline constexpr int kMixRate = 44100;
inline constexpr int kMixChannels = 2;

// Only the formats the game's data and the players' tunes come in are accepted: PCM in
// a RIFF WAV, MPEG audio in an MP3, WMA version 1 or 2 in an ASF file, Vorbis or Opus
// in an Ogg file, FLAC. What a file holds decides, not its name. Anything else (A-law,
// ADPCM, compressed data inside a WAV, WMA Pro or Lossless, AAC, FLAC inside Ogg,
// files the demuxer cannot read) is refused, so a sound either plays as intended or
// stays silent.
struct DecodedSound {
    std::vector<int16_t> samples; // interleaved stereo at kMixRate
    int sourceRate = 0;
    int sourceChannels = 0;
    int64_t sourceFrames = 0; // frames per channel the file itself decoded to
    size_t frames() const { return samples.size() / kMixChannels; }
};

// Decodes the whole file, or explains why not in `error`: also when it runs longer than
// `longestSeconds` (0: any length) or memory runs out. Decoding stops as soon as the
// limit is passed, so a long file costs no more than the limit to refuse.
std::optional<DecodedSound> decodeSoundFile(const std::filesystem::path& file, std::string* error = nullptr,
                                            int longestSeconds = 0);

class DecoderSession;

// Decodes one file frame by frame as the mixer asks for more; only a frame or two of
// converted audio is held at a time.
class StreamDecoder {
public:
    // Nothing, with the reason in `error`, for a file refused or when memory runs out.
    static std::unique_ptr<StreamDecoder> open(const std::filesystem::path& file, std::string* error = nullptr);
    ~StreamDecoder();
    StreamDecoder(const StreamDecoder&) = delete;
    StreamDecoder& operator=(const StreamDecoder&) = delete;

    // Writes up to `frames` stereo frames to `out`; fewer only at the end of the file.
    size_t read(int16_t* out, size_t frames);
    // Back to the first frame. False when the file cannot seek (the stream then ends).
    bool rewind();
    bool atEnd() const;

private:
    explicit StreamDecoder(std::unique_ptr<DecoderSession> session);
    std::unique_ptr<DecoderSession> session_;
    std::vector<int16_t> pending_;
    size_t pendingOffset_ = 0;
};
