#pragma once
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/audio.h"
#include "audio/ducking.h"
#include "audio/limiter.h"

struct Mix_Chunk;
class StreamDecoder;

struct MixerSettings {
    // Sound paths are spelled the game's way and resolved from here, ignoring case.
    std::filesystem::path folder = ".";
    // Frames per device buffer: 512 at 44100 Hz is 11.6 ms between a play and its sound.
    int bufferFrames = 512;
    // The peak limiter on the whole mix (limiter.h); off only to measure what it does.
    bool limitMix = true;
};

// The real sound system: FFmpeg decodes, SDL2_mixer mixes. Effects are decoded into
// memory at load; each sample owns a run of mixer channels, one per simultaneous
// playback it allows. Music streams are decoded while they play, inside the mixer's
// music hook. Only one can be open at a time (SDL2_mixer has one device).
//
// While a voice line (voice_lines.h) sounds, the streams and every other sample are
// ducked (ducking.h): the music hook, which SDL2_mixer runs first in every device
// buffer, works out the buffer's gains, applies them to the streams, and an effect on
// each other sample's channel applies them to it before it is mixed in.
//
// The whole mix then passes the peak limiter (limiter.h), an effect on SDL2_mixer's
// post channel, which runs after every channel is mixed in.
//
// Threads: loadSound, playSound, stopSound and the stream calls may come from any
// thread. The bank and the channel bookkeeping sit behind one lock, so a bank that
// grows while another thread plays is never read half-moved; the streams behind a
// second lock that the device's callback takes too.
class MixerAudio final : public Audio {
public:
    // Opens the default output device; nullptr when it cannot be opened.
    static std::unique_ptr<MixerAudio> open(const MixerSettings& settings = {});
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    SoundHandle loadSound(const std::string& path, SoundKind kind, int maxPlaybacks, uint32_t flags) override;
    void playSound(int index, int volume, int pan) override;
    void stopSound(int index) override;

    void freeStream(SoundHandle stream) override;
    void playStream(SoundHandle stream, bool loop) override;
    void stopStream(SoundHandle stream) override;
    void rewindStream(SoundHandle stream) override;
    void setStreamVolume(SoundHandle stream, int volume) override;
    bool isStreamPlaying(SoundHandle stream) override;

    int soundBankCount() const;
    // Mixer channels now sounding (all samples together).
    int voicesPlaying() const;

    struct Sample;
    struct Stream;

private:
    explicit MixerAudio(const MixerSettings& settings);
    static void mixStreams(void* self, unsigned char* out, int length);
    static void duckChannel(int channel, void* samples, int length, void* cursor);
    static void limitMix(int channel, void* samples, int length, void* self);
    Stream* streamOf(SoundHandle handle) const;

    struct Entry {
        std::unique_ptr<Sample> sample;
        std::unique_ptr<Stream> stream;
    };

    MixerSettings settings_;

    mutable std::mutex bankLock_;
    std::vector<Entry> bank_;
    std::vector<uint64_t> channelStarted_; // per mixer channel: order of its last start
    uint64_t playsStarted_ = 0;
    int channelCount_ = 0;

    std::mutex streamLock_;
    std::vector<Stream*> streams_;
    std::vector<int16_t> mixScratch_;
    std::vector<int> voiceChannels_; // the mixer channels of the voice lines' samples

    // Written by the music hook at the start of each device buffer, read by the
    // channels' effects later in the same callback: only the audio thread uses them.
    struct Ducking {
        DuckingEnvelope envelope;
        uint64_t buffer = 0; // counts the device buffers mixed
        bool unity = true;   // every gain of this buffer is 1
        std::vector<float> gains; // per frame of this buffer
    };
    Ducking ducking_;
    PeakLimiter limiter_; // only the audio thread uses it once the device runs
};

// Opens the device when sound is on; otherwise (or when no device opens) the game
// runs with a silent backend and nothing is opened.
std::unique_ptr<Audio> startAudio(bool soundEnabled, const MixerSettings& settings = {});
