#pragma once
#include <array>
#include <cstdint>

#include "audio/audio.h"
#include "audio/sound_ids.h"

struct MusicState;

struct StartupSound {
    const char* path; // spelled as the game's data names it; the resolver ignores case
    SoundKind kind;
    int maxPlaybacks;
    uint32_t flags;
};

// The start-up load list: the position in the list is the bank index (sound_ids.h).
// The streams 5..10 are the title music and the five tunes a game plays until the
// first playlist is drawn; they are never played as samples.
inline constexpr std::array<StartupSound, SoundBankStartupCount> kStartupSounds{{
    {".\\data\\sound\\rolling.mp3", SoundKind::Sample, 1, kSampleLoop},
    {".\\data\\sound\\BackWall.mp3", SoundKind::Sample, 1, 0},
    {".\\data\\sound\\StartRolling.mp3", SoundKind::Sample, 1, kSampleOverPos},
    {".\\data\\sound\\RollingGutter.mp3", SoundKind::Sample, 1, kSampleLoop},
    {".\\data\\sound\\Step.mp3", SoundKind::Sample, 1, 0},
    {".\\data\\sound\\09 if you please.wma", SoundKind::Stream, 1, kSampleLoop},
    {".\\tunes\\Song04-1.wma", SoundKind::Stream, 1, kSampleLoop},
    {".\\tunes\\Song05-1.wma", SoundKind::Stream, 1, kSampleLoop},
    {".\\tunes\\Song06-1.wma", SoundKind::Stream, 1, kSampleLoop},
    {".\\tunes\\Song07-1.wma", SoundKind::Stream, 1, kSampleLoop},
    {".\\tunes\\Song08-1.wma", SoundKind::Stream, 1, kSampleLoop},
    {".\\data\\sound\\PinHitPin.mp3", SoundKind::Sample, 25, kSampleOverPos},
    {".\\data\\sound\\PinLand.mp3", SoundKind::Sample, 10, kSampleOverPos},
    {".\\data\\sound\\PinHitWall.mp3", SoundKind::Sample, 10, kSampleOverPos},
    {".\\data\\sound\\BallHitPin.mp3", SoundKind::Sample, 10, kSampleOverPos},
    {".\\data\\sound\\vocals\\Excitement0.mp3", SoundKind::Sample, 1, kSampleOverPos},
    {".\\data\\sound\\vocals\\Excitement1.mp3", SoundKind::Sample, 1, kSampleOverPos},
    {".\\data\\sound\\vocals\\Excitement2.mp3", SoundKind::Sample, 1, kSampleOverPos},
    {".\\data\\sound\\vocals\\Excitement3.mp3", SoundKind::Sample, 1, kSampleOverPos},
    {".\\data\\sound\\vocals\\Excitement4.mp3", SoundKind::Sample, 1, kSampleOverPos},
    {".\\data\\sound\\vocals\\Excitement5.mp3", SoundKind::Sample, 1, kSampleOverPos},
    {".\\data\\sound\\vocals\\LetDown0.mp3", SoundKind::Sample, 1, kSampleOverPos},
    {".\\data\\sound\\vocals\\LetDown1.mp3", SoundKind::Sample, 1, kSampleOverPos},
    {".\\data\\sound\\vocals\\LetDown2.mp3", SoundKind::Sample, 1, kSampleOverPos},
    {".\\data\\sound\\vocals\\LetDown3.mp3", SoundKind::Sample, 1, kSampleOverPos},
    {".\\data\\sound\\vocals\\LetDown4.mp3", SoundKind::Sample, 1, kSampleOverPos},
    {".\\data\\sound\\vocals\\LetDown5.mp3", SoundKind::Sample, 1, kSampleOverPos},
    {".\\data\\sound\\ButtonPicked.wav", SoundKind::Sample, 1, kSampleOverPos},
    {".\\data\\sound\\ButtonOver.wav", SoundKind::Sample, 1, kSampleOverPos},
    {".\\data\\sound\\BallReturnClick.mp3", SoundKind::Sample, 1, kSampleOverPos},
    {".\\data\\sound\\BallReturnSpit.mp3", SoundKind::Sample, 1, kSampleOverPos},
    {".\\data\\sound\\PinSweeperDown.mp3", SoundKind::Sample, 1, kSampleOverPos},
    {".\\data\\sound\\PinSweeperBack.mp3", SoundKind::Sample, 1, kSampleOverPos},
    {".\\data\\sound\\PinSweeperForward.mp3", SoundKind::Sample, 1, kSampleOverPos},
    {".\\data\\sound\\vocals\\Endgame0.mp3", SoundKind::Sample, 1, kSampleOverPos},
    {".\\data\\sound\\vocals\\Endgame1.mp3", SoundKind::Sample, 1, kSampleOverPos},
    {".\\data\\sound\\vocals\\Endgame2.mp3", SoundKind::Sample, 1, kSampleOverPos},
    {".\\data\\sound\\vocals\\Endgame3.mp3", SoundKind::Sample, 1, kSampleOverPos},
    {".\\data\\sound\\StingStrike.mp3", SoundKind::Sample, 1, kSampleOverPos},
    {".\\data\\sound\\StingSpare.mp3", SoundKind::Sample, 1, kSampleOverPos},
    {".\\data\\sound\\StingSplit.mp3", SoundKind::Sample, 1, kSampleOverPos},
    {".\\data\\sound\\StingGutter.mp3", SoundKind::Sample, 1, kSampleOverPos},
    {".\\data\\sound\\StingTurkey.mp3", SoundKind::Sample, 1, kSampleOverPos},
    {".\\data\\sound\\StingGameOver.mp3", SoundKind::Sample, 1, kSampleOverPos},
    {".\\data\\sound\\StingHighScore.mp3", SoundKind::Sample, 1, kSampleOverPos},
}};

// Loads the whole list in order and keeps the music handles in `music` (the title
// music and the five start-up tunes).
void loadStartupSounds(Audio& audio, MusicState& music);
// The title music, looped, at the player's volume.
void startTitleMusic(Audio& audio, const MusicState& music, int16_t musicVolume);
