#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "audio/audio.h"

// Stands in for the sound system in logic tests: every call is appended to `calls`
// in order, so a test can ask what was played, stopped or streamed, and how.
class RecordingAudio final : public Audio {
public:
    enum class Op { Load, Play, Stop, FreeStream, PlayStream, StopStream, RewindStream, SetStreamVolume };

    struct Call {
        Op op = Op::Play;
        int index = -1; // bank index, or the stream handle for the stream operations
        int volume = 0; // playSound's volume or setStreamVolume's
        int pan = 0;
        bool loop = false;
        std::string path;
        SoundKind kind = SoundKind::Sample;
        int maxPlaybacks = 0;
        uint32_t flags = 0;
    };

    SoundHandle loadSound(const std::string& path, SoundKind kind, int maxPlaybacks, uint32_t flags) override
    {
        Call& call = record(Op::Load, static_cast<int>(loads_));
        call.path = path;
        call.kind = kind;
        call.maxPlaybacks = maxPlaybacks;
        call.flags = flags;
        ++loads_;
        return nextHandle++;
    }
    void playSound(int index, int volume, int pan) override
    {
        Call& call = record(Op::Play, index);
        call.volume = volume;
        call.pan = pan;
    }
    void stopSound(int index) override { record(Op::Stop, index); }
    void freeStream(SoundHandle stream) override { record(Op::FreeStream, static_cast<int>(stream)); }
    void playStream(SoundHandle stream, bool loop) override
    {
        record(Op::PlayStream, static_cast<int>(stream)).loop = loop;
        playingStreams.push_back(stream);
    }
    void stopStream(SoundHandle stream) override
    {
        record(Op::StopStream, static_cast<int>(stream));
        std::erase(playingStreams, stream);
    }
    void rewindStream(SoundHandle stream) override { record(Op::RewindStream, static_cast<int>(stream)); }
    void setStreamVolume(SoundHandle stream, int volume) override
    {
        record(Op::SetStreamVolume, static_cast<int>(stream)).volume = volume;
    }
    bool isStreamPlaying(SoundHandle stream) override
    {
        return std::find(playingStreams.begin(), playingStreams.end(), stream) != playingStreams.end();
    }

    // The calls of one kind for one index, in order.
    std::vector<Call> callsOf(Op op, int index) const
    {
        std::vector<Call> found;
        for (const Call& call : calls)
            if (call.op == op && call.index == index) found.push_back(call);
        return found;
    }
    size_t plays(int index) const { return callsOf(Op::Play, index).size(); }
    size_t stops(int index) const { return callsOf(Op::Stop, index).size(); }
    void clear() { calls.clear(); }

    std::vector<Call> calls;
    std::vector<SoundHandle> playingStreams; // a test may also end a stream by erasing it
    SoundHandle nextHandle = 1;

private:
    Call& record(Op op, int index)
    {
        Call call;
        call.op = op;
        call.index = index;
        calls.push_back(call);
        return calls.back();
    }

    size_t loads_ = 0;
};
