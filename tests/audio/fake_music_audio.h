/*
 * Makes no sound: each call that would change playback only appends a line of text to one log, in
 * call order. Playing or stopping a stream also sets a flag per handle, which isStreamPlaying
 * reads back. No tune finishes by itself, and end clears the flag without leaving a line in the
 * log.
 */
#pragma once
#include "audio/audio.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// Records the calls the playlist makes and keeps which streams play; the test ends
// a tune with end().
class FakeMusicAudio final : public Audio {
public:
    std::vector<std::string> calls;
    // Matched against the exact path string; the failed attempt is still logged.
    std::set<std::string> unloadable;
    SoundHandle lastHandle = 100;

    SoundHandle loadSound(const std::string& path, SoundKind, int, uint32_t) override
    {
        calls.push_back("load " + path);
        if (unloadable.count(path)) return 0;
        // Incremented first, so the first handle is 101; a refused load uses up no number.
        paths[++lastHandle] = path;
        return lastHandle;
    }
    void playSound(int index, int, int) override { calls.push_back("playSound " + std::to_string(index)); }
    void stopSound(int index) override { calls.push_back("stopSound " + std::to_string(index)); }
    void freeStream(SoundHandle h) override { calls.push_back("free " + std::to_string(h)); }
    void playStream(SoundHandle h, bool loop) override
    {
        calls.push_back((loop ? "loop " : "play ") + std::to_string(h));
        // 0 is what a refused load returns: the call is logged, but nothing counts as playing.
        if (h != 0) playing[h] = true;
    }
    void stopStream(SoundHandle h) override
    {
        calls.push_back("stop " + std::to_string(h));
        playing[h] = false;
    }
    void rewindStream(SoundHandle h) override { calls.push_back("rewind " + std::to_string(h)); }
    void setStreamVolume(SoundHandle h, int volume) override
    {
        calls.push_back("volume " + std::to_string(h) + " " + std::to_string(volume));
    }
    bool isStreamPlaying(SoundHandle h) override { return playing[h]; }

    void end(SoundHandle h) { playing[h] = false; }
    // The handles started with "play" (not looped), in order.
    std::vector<SoundHandle> played() const
    {
        std::vector<SoundHandle> out;
        for (const std::string& call : calls) {
            // The space keeps "playSound 3" out; "play 101" yields 101.
            if (call.rfind("play ", 0) == 0) out.push_back(static_cast<SoundHandle>(std::stoul(call.substr(5))));
        }
        return out;
    }

    std::map<SoundHandle, bool> playing;
    std::map<SoundHandle, std::string> paths;
};
