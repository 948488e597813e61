#pragma once
#include <string>
#include <vector>

#include "tools/assetgen/sound/dsp.h"

// The bowler's voice lines: speech from flite's US English male voice, then the house PA and the hall.
struct VoiceLine {
    std::string file;  // below data/sound/vocals
    std::string text;
    dsp::Signal signal;
};

// Empty with an error when the speech synthesiser cannot start.
std::vector<VoiceLine> makeVoiceLines(std::string* error);
