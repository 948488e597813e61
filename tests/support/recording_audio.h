#pragma once
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "audio/audio.h"

// Stands in for the sound system in tests: every call is appended to `calls` in order,
// so a test can ask what was played, stopped or streamed, and how. A stream plays from
// playStream until it is stopped, freed or ended by the test.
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
        if (onLoad) onLoad(path);
        if (unloadable.count(path)) return 0;
        return nextHandle++;
    }
    void playSound(int index, int volume, int pan) override
    {
        Call& call = record(Op::Play, index);
        call.volume = volume;
        call.pan = pan;
    }
    void stopSound(int index) override { record(Op::Stop, index); }
    void freeStream(SoundHandle stream) override
    {
        record(Op::FreeStream, static_cast<int>(stream));
        endStream(stream);
    }
    void playStream(SoundHandle stream, bool loop) override
    {
        record(Op::PlayStream, static_cast<int>(stream)).loop = loop;
        // Handle 0 is a tune that did not load: it never plays.
        if (stream != 0 && !isStreamPlaying(stream)) playingStreams.push_back(stream);
    }
    void stopStream(SoundHandle stream) override
    {
        record(Op::StopStream, static_cast<int>(stream));
        endStream(stream);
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

    // The tune has run to its end, as the sound system would find it.
    void endStream(SoundHandle stream) { std::erase(playingStreams, stream); }

    // The calls of one kind (for one index), in order.
    std::vector<Call> callsOf(Op op) const
    {
        std::vector<Call> found;
        for (const Call& call : calls)
            if (call.op == op) found.push_back(call);
        return found;
    }
    std::vector<Call> callsOf(Op op, int index) const
    {
        std::vector<Call> found;
        for (const Call& call : callsOf(op))
            if (call.index == index) found.push_back(call);
        return found;
    }
    size_t plays(int index) const { return callsOf(Op::Play, index).size(); }
    size_t stops(int index) const { return callsOf(Op::Stop, index).size(); }
    // The bank sounds played (index, volume, pan) and stopped, in order.
    std::vector<Call> played() const { return callsOf(Op::Play); }
    std::vector<int> stopped() const
    {
        std::vector<int> indices;
        for (const Call& call : callsOf(Op::Stop)) indices.push_back(call.index);
        return indices;
    }
    // The streams started to play once (not looped), in order.
    std::vector<SoundHandle> streamsPlayed() const
    {
        std::vector<SoundHandle> handles;
        for (const Call& call : callsOf(Op::PlayStream))
            if (!call.loop) handles.push_back(static_cast<SoundHandle>(call.index));
        return handles;
    }
    // Bank entries loaded since construction; clear() keeps the count.
    size_t loads() const { return loads_; }

    // The calls as short lines ("load path", "play 101", "loop 6", "volume 6 60",
    // "playSound 3"), for tests that compare a whole sequence.
    std::vector<std::string> log() const
    {
        std::vector<std::string> lines;
        for (const Call& call : calls) lines.push_back(line(call));
        return lines;
    }
    void clear() { calls.clear(); }

    std::vector<Call> calls;
    std::vector<SoundHandle> playingStreams;
    // Paths whose load fails (returns handle 0).
    std::set<std::string> unloadable;
    // Runs inside every load, for a test that checks what holds while a file opens.
    std::function<void(const std::string& path)> onLoad;
    // Well above the small handles tests preset for the title and start-up streams.
    SoundHandle nextHandle = 101;

private:
    Call& record(Op op, int index)
    {
        Call call;
        call.op = op;
        call.index = index;
        calls.push_back(call);
        return calls.back();
    }

    static std::string line(const Call& call)
    {
        const std::string index = std::to_string(call.index);
        switch (call.op) {
        case Op::Load: return "load " + call.path;
        case Op::Play: return "playSound " + index;
        case Op::Stop: return "stopSound " + index;
        case Op::FreeStream: return "free " + index;
        case Op::PlayStream: return (call.loop ? "loop " : "play ") + index;
        case Op::StopStream: return "stop " + index;
        case Op::RewindStream: return "rewind " + index;
        case Op::SetStreamVolume: return "volume " + index + " " + std::to_string(call.volume);
        }
        return "?";
    }

    size_t loads_ = 0;
};
