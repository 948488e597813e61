#pragma once
#include "audio/sound_ids.h"

// The bank entries that are the bowler's voice lines: the cheers, the sighs and the
// final verdicts. While one of them plays the mixer lowers everything else, so the
// mixer, the art tool's checks and the measurements all ask this one rule.
inline constexpr int kExcitementLines = 6;
inline constexpr int kLetDownLines = 6;
inline constexpr int kEndgameLines = 4;

constexpr bool isVoiceLine(int bankIndex)
{
    return (bankIndex >= SoundExcitement0 && bankIndex < SoundExcitement0 + kExcitementLines) ||
           (bankIndex >= SoundLetDown0 && bankIndex < SoundLetDown0 + kLetDownLines) ||
           (bankIndex >= SoundEndgame0 && bankIndex < SoundEndgame0 + kEndgameLines);
}
