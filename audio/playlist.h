#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio.h"

struct RandomGenerator;

inline constexpr int kPlaylistSlots = 5;
// A found path keeps at most this many characters (one entry holds 260 with its NUL);
// longer ones are left out of the scan.
inline constexpr size_t kMusicPathLimit = 259;

// The tunes found in the "Tunes" folder and the playlist a game plays from them.
// Copying it is cheap: the list of found paths never changes after the scan, so
// copies share it.
struct MusicState {
    uint32_t musicFileCount = 0;
    // Spelled ".\Tunes\Rock\track.wma", in the order found; null before the scan.
    std::shared_ptr<const std::vector<std::string>> musicFilePaths;
    int16_t playlistSize = 0;                          // 5, or fewer when fewer files were found
    std::vector<uint8_t> trackUsed;                    // per found file: drawn since the last reset
    std::array<int32_t, kPlaylistSlots> playlist{};    // per slot: index into musicFilePaths
    std::array<SoundHandle, kPlaylistSlots> musicStreams{}; // per slot: the loaded tune
    int16_t trackPos = 0;                              // slot now playing or next to play
    int16_t musicPlaying = 0;                          // 1 once game music has started
    SoundHandle titleMusic = 0;
};

// The stream volume for a music volume setting 0..5.
inline int musicLevel(int16_t musicVolume) { return 20 * musicVolume; }

// Scans "Tunes" under `programFolder` (depth first, in the order the file system
// lists entries) for names ending in "wma", "ogg", "opus", "flac" or "mp3", exactly
// that case. The current folder is left alone. Runs once at start-up, whether or not
// sound is on. Then the player's own tunes folder the same way, when one is given (by
// an absolute path), its files spelled by their absolute paths.
void scanMusicFolder(MusicState& music, const std::filesystem::path& programFolder = ".",
                     const std::filesystem::path& playerFolder = {});

// Draws playlistSize files at random into the playlist, last slot first, never
// repeating a file until every file has been drawn.
void pickPlaylist(MusicState& music, RandomGenerator& random);
// A new draw, the old tunes freed and the new ones loaded as streams (new bank entries).
void refillPlaylist(MusicState& music, RandomGenerator& random, Audio& audio);

// Called once when a game begins (main thread): new playlist, title music stopped,
// slot 0 started.
void startGameMusic(MusicState& music, RandomGenerator& random, Audio& audio, int16_t musicVolume);

// startGameMusic in its three steps, for a caller that must not hold the music state
// while files open (opening a tune reads its file, which can take long). The audio
// calls come in the same order as in one piece.
struct GameTunes {
    bool chosen = false;            // chooseGameTunes has run
    std::vector<std::string> paths; // per slot, to open; none when no tunes were found
    std::vector<SoundHandle> streams; // per slot, once opened
};
// The draw, and the old tunes freed (their slots empty until startGameTunes).
GameTunes chooseGameTunes(MusicState& music, RandomGenerator& random, Audio& audio);
// Opens the chosen files as streams; touches no music state.
void openGameTunes(GameTunes& tunes, Audio& audio);
// The opened tunes into their slots, the title music stopped, slot trackPos started.
void startGameTunes(MusicState& music, const GameTunes& tunes, Audio& audio, int16_t musicVolume);
// Next slot (wrapping); it starts unless the title music is playing.
void advanceTrack(MusicState& music, Audio& audio, int16_t musicVolume);
// The Space key: the current tune stops and the next one starts.
void skipTrack(MusicState& music, Audio& audio, int16_t musicVolume);
// Leaving a game for the title screen: the tune stops, the title music loops.
void returnToTitleMusic(MusicState& music, Audio& audio, int16_t musicVolume);
// The options page changed the music volume.
void setTitleMusicVolume(const MusicState& music, Audio& audio, int16_t musicVolume);
// The tick's music step: when a game's tune has ended and the screen is neither
// fading nor on the title, the next one starts.
void continueMusic(MusicState& music, Audio& audio, int16_t musicVolume, float fadeAlpha, bool onTitle);
