#include "audio/playlist.h"

#include "base/paths.h"
#include "base/random.h"

#include <algorithm>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {
constexpr char kMusicFolder[] = "Tunes";
// The formats players keep their music in; matched as the name's last letters, exactly
// this case, as the game always matched "wma".
constexpr std::array<std::string_view, 5> kMusicSuffixes{"wma", "ogg", "opus", "flac", "mp3"};

// "Song.wma" and "xwma" match; "SONG.WMA" and "wma" itself do not.
bool hasMusicSuffix(const std::string& name)
{
    return std::any_of(kMusicSuffixes.begin(), kMusicSuffixes.end(), [&](std::string_view suffix) {
        return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    });
}

// A plain folder: not a link (which could loop back) and not hidden.
bool isPlainFolder(const fs::directory_entry& entry, const std::string& name)
{
    std::error_code error;
    return entry.symlink_status(error).type() == fs::file_type::directory && !name.empty() && name[0] != '.';
}

// `spelled` is the folder as the recorded paths spell it (".\\Tunes\\Rock" from the
// program's folder, or the player's folder by its absolute path); `real` is where it
// is on disk.
void scanFolder(const fs::path& real, const std::string& spelled, std::vector<std::string>& found)
{
    std::error_code error;
    fs::directory_iterator it(real, error);
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        const fs::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        const bool folder = isPlainFolder(entry, name);
        std::error_code typeError;
        const bool file = !folder && !entry.is_directory(typeError);
        if (file && hasMusicSuffix(name)) {
            std::string path = spelled + "\\" + name;
            if (path.size() <= kMusicPathLimit) found.push_back(std::move(path));
        }
        if (folder) scanFolder(entry.path(), spelled + "\\" + name, found);
    }
}

void playFromSlot(MusicState& music, Audio& audio, int16_t musicVolume)
{
    const SoundHandle tune = music.musicStreams[size_t(music.trackPos)];
    audio.setStreamVolume(tune, musicLevel(musicVolume));
    audio.playStream(tune, false);
}

void stopAndRewind(Audio& audio, SoundHandle stream)
{
    audio.stopStream(stream);
    audio.rewindStream(stream);
}
} // namespace

void scanMusicFolder(MusicState& music, const fs::path& programFolder, const fs::path& playerFolder)
{
    auto found = std::make_shared<std::vector<std::string>>();
    // On the game's original platform "Tunes" and "tunes" are one folder.
    if (std::optional<fs::path> folder = resolvePath(kMusicFolder, programFolder)) {
        scanFolder(*folder, std::string(".\\") + kMusicFolder, *found);
    }
    if (playerFolder.is_absolute()) scanFolder(playerFolder, playerFolder.string(), *found);
    music.musicFileCount = static_cast<uint32_t>(found->size());
    music.playlistSize = static_cast<int16_t>(std::min<size_t>(found->size(), kPlaylistSlots));
    music.trackUsed.assign(found->size(), 0);
    music.playlist.fill(0);
    music.musicFilePaths = std::move(found);
}

void pickPlaylist(MusicState& music, RandomGenerator& random)
{
    int n = music.playlistSize;
    std::vector<int32_t> undrawn;
    undrawn.reserve(music.trackUsed.size());
    while (n > 0) {
        undrawn.clear();
        for (size_t file = 0; file < music.trackUsed.size(); ++file) {
            if (music.trackUsed[file] == 0) undrawn.push_back(static_cast<int32_t>(file));
        }
        int a = static_cast<int>(undrawn.size());
        while (n > 0 && a > 0) {
            const int i = (nextRandom(random) * a) >> 15;
            music.playlist[size_t(n - 1)] = undrawn[size_t(i)];
            music.trackUsed[size_t(undrawn[size_t(i)])] = 1;
            undrawn.erase(undrawn.begin() + i);
            a -= 1;
            n -= 1;
        }
        // Every file drawn: all become available again, so this playlist may hold one
        // file twice.
        if (a == 0) std::fill(music.trackUsed.begin(), music.trackUsed.end(), uint8_t{0});
    }
}

GameTunes chooseGameTunes(MusicState& music, RandomGenerator& random, Audio& audio)
{
    GameTunes tunes;
    tunes.chosen = true;
    music.trackPos = 0;
    pickPlaylist(music, random);
    // With nothing found the start-up tunes stay.
    if (music.playlistSize == 0 || !music.musicFilePaths) return tunes;
    for (int slot = 0; slot < music.playlistSize; ++slot) {
        audio.freeStream(music.musicStreams[size_t(slot)]);
        // Until the new tunes are in, a slot holds nothing rather than a freed stream.
        music.musicStreams[size_t(slot)] = 0;
    }
    for (int slot = 0; slot < music.playlistSize; ++slot) {
        tunes.paths.push_back((*music.musicFilePaths)[size_t(music.playlist[size_t(slot)])]);
    }
    return tunes;
}

void openGameTunes(GameTunes& tunes, Audio& audio)
{
    tunes.streams.clear();
    for (const std::string& path : tunes.paths) tunes.streams.push_back(audio.loadSound(path, SoundKind::Stream, 1, kSampleLoop));
}

void putGameTunes(MusicState& music, const GameTunes& tunes)
{
    for (size_t slot = 0; slot < tunes.streams.size() && slot < music.musicStreams.size(); ++slot) {
        music.musicStreams[slot] = tunes.streams[slot];
    }
}

void startGameTunes(MusicState& music, const GameTunes& tunes, Audio& audio, int16_t musicVolume)
{
    putGameTunes(music, tunes);
    stopAndRewind(audio, music.titleMusic);
    playFromSlot(music, audio, musicVolume);
    music.musicPlaying = 1;
}

void refillPlaylist(MusicState& music, RandomGenerator& random, Audio& audio)
{
    GameTunes tunes = chooseGameTunes(music, random, audio);
    openGameTunes(tunes, audio);
    putGameTunes(music, tunes);
}

void startGameMusic(MusicState& music, RandomGenerator& random, Audio& audio, int16_t musicVolume)
{
    GameTunes tunes = chooseGameTunes(music, random, audio);
    openGameTunes(tunes, audio);
    startGameTunes(music, tunes, audio, musicVolume);
}

void advanceTrack(MusicState& music, Audio& audio, int16_t musicVolume)
{
    // An empty playlist still has slot 0: the start-up tune, played over and over.
    const int slots = std::max<int>(music.playlistSize, 1);
    music.trackPos = static_cast<int16_t>(music.trackPos + 1 >= slots ? 0 : music.trackPos + 1);
    if (!audio.isStreamPlaying(music.titleMusic)) playFromSlot(music, audio, musicVolume);
    music.musicPlaying = 1;
}

void skipTrack(MusicState& music, Audio& audio, int16_t musicVolume)
{
    stopAndRewind(audio, music.musicStreams[size_t(music.trackPos)]);
    advanceTrack(music, audio, musicVolume);
}

void returnToTitleMusic(MusicState& music, Audio& audio, int16_t musicVolume)
{
    stopAndRewind(audio, music.musicStreams[size_t(music.trackPos)]);
    audio.setStreamVolume(music.titleMusic, musicLevel(musicVolume));
    audio.playStream(music.titleMusic, true);
}

void setTitleMusicVolume(const MusicState& music, Audio& audio, int16_t musicVolume)
{
    audio.setStreamVolume(music.titleMusic, musicLevel(musicVolume));
}

void continueMusic(MusicState& music, Audio& audio, int16_t musicVolume, float fadeAlpha, bool onTitle)
{
    if (music.musicPlaying != 1 || fadeAlpha != 0.0f || onTitle) return;
    if (audio.isStreamPlaying(music.musicStreams[size_t(music.trackPos)])) return;
    advanceTrack(music, audio, musicVolume);
}
