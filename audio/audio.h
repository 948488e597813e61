#pragma once
#include <cstdint>
#include <string>

// What the game logic may ask of the sound system. The mixer backend implements it
// for the real game; a silent one stands in when sound is off, and tests record calls.
//
// Sounds are addressed by their index in the sound bank (the order they were loaded
// in); music streams by the handle loadSound returned for them. Handle 0 is a failed
// load: every call on it does nothing.
using SoundHandle = uint32_t;

enum class SoundKind { Sample = 0, Stream = 1 };

// A sample is decoded whole into memory, so that a playback starts at once: 10.6 MB a
// minute. One longer than this, seven times the game's longest effect (a 4.2 s voice
// line), is refused and its entry stays silent; streams have no limit.
inline constexpr int kLongestSampleSeconds = 30;

// Load flags: the sample loops by default; when all of a sample's playbacks are busy
// a new one replaces the one that has played longest.
inline constexpr uint32_t kSampleLoop = 4;
inline constexpr uint32_t kSampleOverPos = 0x20000;

class Audio {
public:
    virtual ~Audio() = default;

    // Appends one bank entry (also when loading fails: the entry is then silent) and
    // returns its handle, 0 on failure.
    virtual SoundHandle loadSound(const std::string& path, SoundKind kind, int maxPlaybacks, uint32_t flags) = 0;
    // volume 0..100 or -1 for the sample's default; pan -100 (left) .. 100 (right), clamped.
    virtual void playSound(int index, int volume, int pan) = 0;
    virtual void stopSound(int index) = 0;

    // Streams decode while they play. playStream goes on from where the stream was
    // stopped, or from the top once it has played to its end; isStreamPlaying turns
    // false when a stream not looping ends, is stopped or freed.
    virtual void freeStream(SoundHandle stream) = 0;
    virtual void playStream(SoundHandle stream, bool loop) = 0;
    virtual void stopStream(SoundHandle stream) = 0;
    virtual void rewindStream(SoundHandle stream) = 0;
    virtual void setStreamVolume(SoundHandle stream, int volume) = 0; // 0..100
    virtual bool isStreamPlaying(SoundHandle stream) = 0;
};

// Sound switched off: nothing is opened and nothing sounds.
class SilentAudio final : public Audio {
public:
    SoundHandle loadSound(const std::string&, SoundKind, int, uint32_t) override { return 0; }
    void playSound(int, int, int) override {}
    void stopSound(int) override {}
    void freeStream(SoundHandle) override {}
    void playStream(SoundHandle, bool) override {}
    void stopStream(SoundHandle) override {}
    void rewindStream(SoundHandle) override {}
    void setStreamVolume(SoundHandle, int) override {}
    bool isStreamPlaying(SoundHandle) override { return false; }
};
