// The folder scan, the random draw and the playlist's advance, over a recording fake.
#include "audio/playlist.h"
#include "base/paths.h"
#include "base/random.h"
#include "support/recording_audio.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Follows the pointer through which the state holds its paths, so a scan or musicWith must have
// set it first. The reference is good only while that vector is still held.
const std::vector<std::string>& pathsOf(const MusicState& music) { return *music.musicFilePaths; }

// A state as the scan leaves it with `files` found, start-up tunes in the streams.
MusicState musicWith(int files)
{
    MusicState music;
    auto paths = std::make_shared<std::vector<std::string>>();
    for (int i = 0; i < files; ++i) paths->push_back(".\\Tunes\\t" + std::to_string(i) + ".wma");
    music.musicFilePaths = paths;
    music.musicFileCount = uint32_t(files);
    // There are never more entries than slots: 7 files give 5, 3 files give 3 and 0 files give 0.
    music.playlistSize = int16_t(std::min(files, kPlaylistSlots));
    // One flag per file, 0 until pickPlaylist draws it and sets it to 1.
    music.trackUsed.assign(size_t(files), 0);
    // Handle 6 lies just below the start-up tunes' 7 to 11, and the fake hands out 101 onwards for
    // loads, so each number in a log tells which kind of music it belongs to.
    music.titleMusic = 6;
    for (int slot = 0; slot < kPlaylistSlots; ++slot) music.musicStreams[size_t(slot)] = SoundHandle(7 + slot);
    return music;
}

TEST(MusicScan, FindsNamesEndingInLowerCaseWmaAtAnyDepthWithoutChangingFolder)
{
    TempFolder folder;
    // The ending needs no dot, so "xwma" counts, but something must come before it, so "wma" alone
    // does not. A folder called dir.wma is walked and not listed as a tune, while .hidden is
    // passed over.
    for (const char* file : {"Tunes/Song04-1.wma", "Tunes/SONG.WMA", "Tunes/Song.Wma", "Tunes/xwma", "Tunes/wma",
                             "Tunes/a.wmav", "Tunes/Rock/track.wma", "Tunes/Rock/Live/deep.wma", "Tunes/Rock/b.wma",
                             "Tunes/.hidden/h.wma", "Tunes/dir.wma/inner.wma", "elsewhere.wma"}) {
        folder.write(file, "x");
    }
    // Following this link would list Rock's three tunes again under Tunes\link.
    fs::create_directory_symlink(folder / "Tunes/Rock", folder / "Tunes/link");
    const fs::path before = fs::current_path();

    MusicState music;
    scanMusicFolder(music, folder.path());

    EXPECT_EQ(fs::current_path(), before);
    const std::vector<std::string>& paths = pathsOf(music);
    // Compared as sets, because the order in which a folder lists its entries is not fixed.
    EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()),
              (std::set<std::string>{".\\Tunes\\Song04-1.wma", ".\\Tunes\\xwma", ".\\Tunes\\Rock\\track.wma",
                                     ".\\Tunes\\Rock\\Live\\deep.wma", ".\\Tunes\\Rock\\b.wma",
                                     ".\\Tunes\\dir.wma\\inner.wma"}));
    EXPECT_EQ(paths.size(), 6u); // the linked folder is not walked a second time
    EXPECT_EQ(music.musicFileCount, 6u);
    EXPECT_EQ(music.playlistSize, 5);
    EXPECT_EQ(music.trackUsed, std::vector<uint8_t>(6, 0));

    // Depth first: a folder's files (with its subfolders') come together, where the
    // folder itself was listed.
    auto first = std::find_if(paths.begin(), paths.end(), [](const std::string& p) { return p.find("\\Rock\\") != std::string::npos; });
    // Stops here if no Rock path was found, since the next check steps on from this position.
    ASSERT_NE(first, paths.end());
    // Rock and its Live subfolder hold three matches, track, deep and b. Whatever their order,
    // they must fill three neighbouring entries.
    EXPECT_TRUE(std::all_of(first, first + 3, [](const std::string& p) { return p.find("\\Rock\\") != std::string::npos; }));
}

// The formats Linux players keep their music in, matched as "wma" always was: the
// name's last letters, lower case only, anything before them.
TEST(MusicScan, FindsEachMusicFormatByItsLowerCaseEnding)
{
    struct Name {
        const char* file;
        bool found;
    };
    const Name names[] = {
        {"a.ogg", true},    {"b.opus", true},    {"c.flac", true},     {"d.mp3", true},      {"e.wma", true},
        {"Rock/f.flac", true}, {"xogg", true},   {"E.OGG", false},     {"F.Flac", false},    {"g.MP3", false},
        {"opus", false},    {"h.ogg.txt", false}, {"i.oga", false},    {"j.wav", false},     {"k.m4a", false},
    };
    TempFolder folder;
    for (const Name& name : names) folder.write(std::string("Tunes/") + name.file, "x");
    MusicState music;
    scanMusicFolder(music, folder.path());
    const std::set<std::string> found(pathsOf(music).begin(), pathsOf(music).end());
    for (const Name& name : names) {
        std::string spelled = std::string(".\\Tunes\\") + name.file;
        // The table names files with forward slashes for writing to disk, while the scan stores
        // backslashes: "Rock/f.flac" is looked up as ".\Tunes\Rock\f.flac".
        std::replace(spelled.begin(), spelled.end(), '/', '\\');
        EXPECT_EQ(found.count(spelled), name.found ? 1u : 0u) << name.file;
    }
    // The set above hides duplicates, so the count checks that the seven matching names were each
    // stored once.
    EXPECT_EQ(music.musicFileCount, 7u);
}

TEST(MusicScan, FewFilesShrinkThePlaylistAndOverlongPathsAreLeftOut)
{
    TempFolder folder;
    // ".\Tunes\" is 8 characters: a 251-character name makes the longest path kept.
    folder.write("tunes/" + std::string(247, 'k') + ".wma", "x");
    // One letter more makes 8 + 248 + 4 = 260 characters, which is over the limit, so only two of
    // the three files are counted.
    folder.write("tunes/" + std::string(248, 'l') + ".wma", "x");
    folder.write("tunes/short.wma", "x");
    MusicState music;
    scanMusicFolder(music, folder.path());
    ASSERT_EQ(music.musicFileCount, 2u);
    EXPECT_EQ(music.playlistSize, 2);
    // The folder on disk is "tunes" in lower case, so the prefix check also shows that the scan
    // finds it in another case and stores its own spelling.
    for (const std::string& path : pathsOf(music)) {
        EXPECT_LE(path.size(), kMusicPathLimit);
        EXPECT_EQ(path.rfind(".\\Tunes\\", 0), 0u); // spelled as the game names the folder
    }

    MusicState none;
    // A folder that does not exist leaves both counts at zero.
    scanMusicFolder(none, folder / "nowhere");
    EXPECT_EQ(none.musicFileCount, 0u);
    EXPECT_EQ(none.playlistSize, 0);
}

TEST(Playlist, SevenFilesOverTwoGamesUseEveryFileBeforeAnyRepeats)
{
    // The rule must hold for whatever is drawn, so it is tried with 40 seeds, and the trace names
    // the seed that fails.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        MusicState music = musicWith(7);
        RandomGenerator random;
        seedRandom(random, seed);

        pickPlaylist(music, random);
        const std::set<int32_t> first(music.playlist.begin(), music.playlist.end());
        // A set drops duplicates, so five members mean five different files.
        EXPECT_EQ(first.size(), 5u);
        EXPECT_EQ(std::count(music.trackUsed.begin(), music.trackUsed.end(), 1), 5);

        std::set<int32_t> remaining;
        for (int32_t file = 0; file < 7; ++file) {
            if (!first.count(file)) remaining.insert(file);
        }
        // The second draw starts with the first one's flags still set, which leaves just two files
        // free.
        pickPlaylist(music, random);
        // The two left over fill the last two slots, then three from all seven after
        // the flags are reset.
        EXPECT_EQ((std::set<int32_t>{music.playlist[3], music.playlist[4]}), remaining);
        const std::set<int32_t> drawnAfterReset(music.playlist.begin(), music.playlist.begin() + 3);
        EXPECT_EQ(drawnAfterReset.size(), 3u);
        for (int32_t file = 0; file < 7; ++file) {
            // The reset clears the flags of the two left-over files as well, so the flags now
            // describe only the three later draws, and a left-over file may be drawn a second
            // time.
            EXPECT_EQ(music.trackUsed[size_t(file)], drawnAfterReset.count(file) ? 1 : 0);
        }
    }
}

TEST(Playlist, GameStartLoadsTheDrawnTunesStopsTheTitleAndPlaysSlotZero)
{
    MusicState music = musicWith(7);
    RandomGenerator random;
    seedRandom(random, 7);
    RecordingAudio audio;

    startGameMusic(music, random, audio, 4);
    std::vector<std::string> expected;
    for (SoundHandle startup = 7; startup < 12; ++startup) expected.push_back("free " + std::to_string(startup));
    // The files are drawn inside the call, so the expected loads are read back from the playlist
    // afterwards, in slot order.
    for (int slot = 0; slot < kPlaylistSlots; ++slot) expected.push_back("load " + pathsOf(music)[size_t(music.playlist[size_t(slot)])]);
    // The title stops only after the loads, and the volume is set before the tune plays. Setting 4
    // becomes 80, 20 for each step.
    expected.insert(expected.end(), {"stop 6", "rewind 6", "volume 101 80", "play 101"});
    EXPECT_EQ(audio.log(), expected);
    EXPECT_EQ(music.trackPos, 0);
    EXPECT_EQ(music.musicPlaying, 1);
    // Slots 0 to 4 receive handles 101 to 105.
    EXPECT_EQ(music.musicStreams[4], 105u);

    // The next game frees these five and appends five more.
    audio.clear();
    startGameMusic(music, random, audio, 4);
    EXPECT_EQ(audio.log().front(), "free 101");
    // The fake counts on after clear() and does not reuse handles, so 106 proves that slot 0 holds
    // a newly loaded tune.
    EXPECT_EQ(music.musicStreams[0], 106u);
}

TEST(Playlist, ThreeFilesPlayInSlotOrderAndWrap)
{
    MusicState music = musicWith(3);
    // No seed is needed: the checks compare slots and handles, not which files were drawn.
    RandomGenerator random;
    RecordingAudio audio;
    startGameMusic(music, random, audio, 2);
    ASSERT_EQ(music.playlistSize, 3);
    const std::array<SoundHandle, 5> slots = music.musicStreams;

    // Four endings after the first start give five plays, in slots 0, 1, 2, 0, 1, so the wrap from
    // slot 2 to 0 is covered.
    for (int ended = 0; ended < 4; ++ended) {
        continueMusic(music, audio, 2, 0.0f, false); // still playing: nothing
        audio.endStream(music.musicStreams[size_t(music.trackPos)]);
        continueMusic(music, audio, 2, 0.0f, false);
    }
    EXPECT_EQ(audio.streamsPlayed(), (std::vector<SoundHandle>{slots[0], slots[1], slots[2], slots[0], slots[1]}));
}

TEST(Playlist, SpaceStopsTheTuneAndStartsTheNextOneFromTheLastSlotToTheFirst)
{
    MusicState music = musicWith(7);
    RandomGenerator random;
    RecordingAudio audio;
    startGameMusic(music, random, audio, 5);
    // Moves straight to the last of the five slots, so that the next position has to wrap to 0.
    music.trackPos = 4;
    audio.clear();
    skipTrack(music, audio, 5);
    const std::string last = std::to_string(music.musicStreams[4]);
    const std::string first = std::to_string(music.musicStreams[0]);
    EXPECT_EQ(audio.log(), (std::vector<std::string>{"stop " + last, "rewind " + last, "volume " + first + " 100", "play " + first}));
    EXPECT_EQ(music.trackPos, 0);
}

TEST(Playlist, TuneEndingDuringAFadeOrOnTheTitleWaits)
{
    MusicState music = musicWith(7);
    RandomGenerator random;
    RecordingAudio audio;
    startGameMusic(music, random, audio, 2);
    audio.endStream(music.musicStreams[0]);

    // Either condition is enough to wait: first a fade of 0.5 off the title, then no fade on the
    // title.
    continueMusic(music, audio, 2, 0.5f, false);
    continueMusic(music, audio, 2, 0.0f, true);
    EXPECT_EQ(music.trackPos, 0);
    // The ended tune was not forgotten while waiting, so the same call now moves from slot 0 to 1.
    continueMusic(music, audio, 2, 0.0f, false); // the fade is over
    EXPECT_EQ(music.trackPos, 1);
    EXPECT_EQ(audio.streamsPlayed().back(), music.musicStreams[1]);

    // Back on the title: the tune stops, the title loops; musicPlaying stays 1 but
    // the rule holds still there.
    audio.clear();
    returnToTitleMusic(music, audio, 3);
    const std::string tune = std::to_string(music.musicStreams[1]);
    EXPECT_EQ(audio.log(), (std::vector<std::string>{"stop " + tune, "rewind " + tune, "volume 6 60", "loop 6"}));
    EXPECT_EQ(music.musicPlaying, 1);
    // musicPlaying is still 1, so it cannot tell the title from a game. The flag passed in keeps
    // the position at 1.
    continueMusic(music, audio, 3, 0.0f, true);
    EXPECT_EQ(music.trackPos, 1);
    // While the title music plays an advance only moves the position.
    audio.clear();
    advanceTrack(music, audio, 3);
    EXPECT_EQ(music.trackPos, 2);
    EXPECT_TRUE(audio.log().empty());

    // The new setting goes to the title's own handle, 6, and 1 becomes 20.
    setTitleMusicVolume(music, audio, 1);
    EXPECT_EQ(audio.log().back(), "volume 6 20");
}

TEST(Playlist, NoTunesFoundKeepsTheStartupTuneAsTheOnlyOneAndUnloadableSlotsAreSkipped)
{
    MusicState empty = musicWith(0);
    RandomGenerator random;
    RecordingAudio audio;
    startGameMusic(empty, random, audio, 2);
    const std::vector<std::string> calls = audio.log();
    // rfind with position 0 tests for a prefix. With no files there is nothing to load, and the
    // start-up handles must not be freed because slot 0 is still needed.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("load", 0) == 0 || c.rfind("free", 0) == 0; }), 0);
    for (int ended = 0; ended < 3; ++ended) {
        audio.endStream(empty.musicStreams[size_t(empty.trackPos)]);
        continueMusic(empty, audio, 2, 0.0f, false);
        EXPECT_EQ(empty.trackPos, 0); // never past the one slot there is
    }
    // Four copies of handle 7: one from the start and one after each of the three endings.
    EXPECT_EQ(audio.streamsPlayed(), (std::vector<SoundHandle>(4, 7)));

    // A tune that does not load leaves a silent slot: the next tick goes past it.
    MusicState music = musicWith(2);
    RecordingAudio failing;
    failing.unloadable = {".\\Tunes\\t0.wma"};
    startGameMusic(music, random, failing, 2);
    // The draw decides which slot gets t0.wma, so the silent one is found by its zero handle.
    const int silentSlot = music.musicStreams[0] == 0 ? 0 : 1;
    music.trackPos = int16_t(silentSlot);
    // No endStream is needed first, as a zero handle counts as a tune that is over.
    continueMusic(music, failing, 2, 0.0f, false);
    EXPECT_EQ(music.trackPos, 1 - silentSlot);
}
} // namespace

TEST(MusicScan, ThePlayersOwnTunesFollowTheDemoTunesByTheirFullPaths)
{
    TempFolder game;
    TempFolder player;
    game.write("Tunes/Song04-1.wma", "x");
    player.write("Tunes/Mine.wma", "x");
    player.write("Tunes/Rock/Loud.wma", "x");
    player.write("Tunes/notes.txt", "x");

    MusicState music;
    scanMusicFolder(music, game.path(), player / "Tunes");
    const std::vector<std::string>& paths = pathsOf(music);
    // notes.txt is left out, and the three entries must exist before they are indexed below.
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0], ".\\Tunes\\Song04-1.wma");
    // The player's two tunes may come in either order, hence the set. Resolving them against the
    // game folder still leads to the player's folder, because they are stored as full paths.
    const std::set<fs::path> own = {pathForSpelling(paths[1], game.path()), pathForSpelling(paths[2], game.path())};
    EXPECT_EQ(own, (std::set<fs::path>{player / "Tunes/Mine.wma", player / "Tunes/Rock/Loud.wma"}));

    MusicState relative;
    // The relative folder is ignored, so only the game's one tune is counted.
    scanMusicFolder(relative, game.path(), "Tunes");
    EXPECT_EQ(relative.musicFileCount, 1u) << "a relative folder is no player's folder";
}
