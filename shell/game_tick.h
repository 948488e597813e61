#pragma once
#include "audio/audio.h"
#include "shell/tick_thread.h"

struct GameState;
struct Assets;

// What the ticks of a skip play through: the music goes on, the effects are dropped
// (seconds of sweep, setter and ball return would otherwise sound within a moment).
// Nothing the game keeps depends on a sound call, so dropping them changes nothing.
class EffectsMutedAudio final : public Audio {
public:
    explicit EffectsMutedAudio(Audio& audio) : audio_(audio) {}
    SoundHandle loadSound(const std::string& path, SoundKind kind, int maxPlaybacks, uint32_t flags) override
    {
        return audio_.loadSound(path, kind, maxPlaybacks, flags);
    }
    void playSound(int, int, int) override {}
    void stopSound(int index) override { audio_.stopSound(index); }
    void freeStream(SoundHandle stream) override { audio_.freeStream(stream); }
    void playStream(SoundHandle stream, bool loop) override { audio_.playStream(stream, loop); }
    void stopStream(SoundHandle stream) override { audio_.stopStream(stream); }
    void rewindStream(SoundHandle stream) override { audio_.rewindStream(stream); }
    void setStreamVolume(SoundHandle stream, int volume) override { audio_.setStreamVolume(stream, volume); }
    bool isStreamPlaying(SoundHandle stream) override { return audio_.isStreamPlaying(stream); }

private:
    Audio& audio_;
};

// One tick of the game as the tick thread runs it (the caller holds the state lock).
// While the player skips ahead the tick goes through `skipAudio`, does the frame's
// duty of voicing the reaction (few frames are drawn then), and asks for the next
// tick at once.
TickPace runGameTick(GameState& state, Assets& assets, Audio& audio, Audio& skipAudio);
