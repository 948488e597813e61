/*
 * Makes no sound and keeps a log instead: playSound and stopSound append to two public vectors
 * that a test reads afterwards, while loads give handle 0 and no stream reports itself as playing.
 */
#pragma once
#include <utility>
#include <vector>

#include "audio/audio.h"

// Remembers which bank sounds were played and stopped, in order.
class RecordingSounds final : public Audio {
public:
    SoundHandle loadSound(const std::string&, SoundKind, int, uint32_t) override { return 0; }
    void playSound(int index, int volume, int pan) override { played.push_back({index, volume, pan}); }
    void stopSound(int index) override { stopped.push_back(index); }
    void freeStream(SoundHandle) override {}
    void playStream(SoundHandle, bool) override {}
    void stopStream(SoundHandle) override {}
    void rewindStream(SoundHandle) override {}
    void setStreamVolume(SoundHandle, int) override {}
    bool isStreamPlaying(SoundHandle) override { return false; }

    struct Play {
        int index, volume, pan;
    };
    // Adds up the plays of one index whatever their volume or pan; an index never played gives 0.
    size_t plays(int index) const
    {
        size_t n = 0;
        for (const Play& p : played) n += p.index == index ? 1 : 0;
        return n;
    }
    std::vector<Play> played;
    std::vector<int> stopped;
};
