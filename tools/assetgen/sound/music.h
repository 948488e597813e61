#pragma once
#include <string>
#include <vector>

#include "tools/assetgen/sound/encode.h"

// Music from a small synthesiser and a step sequencer: drums, bass, chords and a lead,
// in a handful of styles. Every tune is the same bytes on every run (seeded choices).
struct Tune {
    std::string file;  // below the game folder
    Pcm pcm;           // stereo
    bool loops = false;
};

// The titles' names, so the generator can hand them out as separate jobs.
std::vector<std::string> tuneFiles();
// One tune by its index in tuneFiles().
Tune makeTune(size_t index);
