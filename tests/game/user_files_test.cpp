/*
 * Checks how options, players and high scores are stored, and how their files are written and
 * read. The format tests compare exact bytes, then load them back or feed in short and damaged
 * data to see which defaults remain. The AtomicWrite tests save through the same functions under
 * file limits, links and permissions, and inspect what is left on disk. The last test covers the
 * reader's choice of file types. Tests that touch the disk work in a TempFolder of their own, and
 * some change process-wide limits, signals or alarms around the call under test.
 */
#include "base/binary_io.h"
#include "game/players.h"
#include "game/user_files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Builds the expected or damaged file contents from 16-bit values, two bytes each.
std::vector<uint8_t> i16s(std::initializer_list<int16_t> values)
{
    std::vector<uint8_t> out;
    for (int16_t v : values) appendI16(out, v);
    return out;
}

TEST(UserOptions, DefaultsAndRoundTrip)
{
    UserOptions options;
    EXPECT_EQ(options.houseSize, 1);
    EXPECT_EQ(options.musicVolume, 2);
    EXPECT_EQ(options.ballChoice, 0);
    TempFolder folder;
    // The values are house size, music volume and ball choice, each stored low byte first. They
    // all differ from the defaults 1, 2, 0, so a load that did nothing would fail below.
    options = {4, 0, 7};
    ASSERT_TRUE(saveUserOptions(folder / "user.cfg", options));
    EXPECT_EQ(readAll(folder / "user.cfg"), (std::vector<uint8_t>{4, 0, 0, 0, 7, 0}));
    UserOptions loaded;
    loadUserOptions(folder / "user.cfg", loaded);
    EXPECT_EQ(loaded.houseSize, 4);
    EXPECT_EQ(loaded.musicVolume, 0);
    EXPECT_EQ(loaded.ballChoice, 7);
}

TEST(UserOptions, ShortAndDamagedFiles)
{
    struct Case {
        std::vector<uint8_t> bytes;
        UserOptions expected;
    };
    // Each value is judged alone: a missing or out-of-range one falls back to its default while
    // the others are kept. House size 4 and volume 5 are the highest accepted, and values after
    // the third are ignored.
    const Case cases[] = {
        {{}, {1, 2, 0}},
        {i16s({3}), {3, 2, 0}},
        {{3, 0, 5}, {3, 2, 0}}, // half a value is no value
        {i16s({0, 5, 2}), {0, 5, 2}},
        {i16s({5, 6, 3}), {1, 2, 3}},   // out of range: defaults
        {i16s({-1, -1, 9}), {1, 2, 9}}, // the ball choice is checked against the balls found
        {i16s({2, 3, 1, 99, 99}), {2, 3, 1}},
    };
    for (const Case& c : cases) {
        UserOptions options;
        readUserOptions(c.bytes, options);
        EXPECT_EQ(options.houseSize, c.expected.houseSize);
        EXPECT_EQ(options.musicVolume, c.expected.musicVolume);
        EXPECT_EQ(options.ballChoice, c.expected.ballChoice);
    }
}

// Gives the players different kinds of content: a custom name with the default ball, a name with a
// space plus ball 4, and a default name with ball 1.
PlayersState threePlayers()
{
    PlayersState players;
    setPlayerCount(players, 3);
    players.players[0].name = "ANN";
    players.players[1] = {"BOB 2", 4, {}, 0};
    players.players[2].ballChoice = 1;
    return players;
}

// The ball page's players come back at the next start: the count, each name and the
// balls of all but the first, whose ball is user.cfg's.
TEST(PlayersFile, LayoutAndRoundTrip)
{
    TempFolder folder;
    PlayersState saved = threePlayers();
    // This fourth player is beyond the count of 3, yet the row is still stored. The trailing space
    // is gone after loading.
    saved.players[3].name = "HALF TYPED "; // a name left mid-edit at exit
    ASSERT_TRUE(savePlayers(folder / kPlayersFile, saved));
    const std::vector<uint8_t> bytes = readAll(folder / kPlayersFile);
    ASSERT_EQ(bytes.size(), kPlayersFileSize);
    // The count takes two bytes, then the first name follows, filled up with zeros.
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 7)), (std::vector<uint8_t>{3, 0, 'A', 'N', 'N', 0, 0}));
    EXPECT_EQ(bytes[2 + kPlayersRowSize + 12], 4); // BOB 2's ball, after his 12-byte name

    PlayersState loaded;
    // The last argument is the number of ball designs, so with 5 the choice 4 is still valid.
    loadPlayers(folder / kPlayersFile, loaded, 5);
    EXPECT_EQ(loaded.playerCount, 3);
    const char* names[] = {"ANN", "BOB 2", "PLAYER 3", "HALF TYPED"};
    const int16_t balls[] = {0, 4, 1, 0};
    for (size_t p = 0; p < kMaxPlayers; ++p) {
        EXPECT_EQ(loaded.players[p].name, names[p]);
        EXPECT_EQ(loaded.players[p].ballChoice, balls[p]);
    }
    // A design since removed is the first one, as user.cfg's is.
    loadPlayers(folder / kPlayersFile, loaded, 3);
    // With 3 designs the valid choices are 0 to 2: ball 4 falls back to 0, while ball 1 stays.
    EXPECT_EQ(loaded.players[1].ballChoice, 0);
    EXPECT_EQ(loaded.players[2].ballChoice, 1);
}

// A missing or damaged file leaves the default players, so a game of one starts as it
// always has; nothing of a damaged file is taken.
TEST(PlayersFile, MissingOrDamagedGivesTheDefaults)
{
    const std::vector<uint8_t> good = playersBytes(threePlayers());
    // Copies the good file and changes a single byte, so each such case breaks one rule and a
    // failure points to that rule. For example, offset 2 + 11 is the last byte of the first name,
    // well after the zero that ends ANN.
    auto with = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"long", longer},
        {"no players", with(0, 0)},
        {"five players", with(0, 5)},
        {"a lower-case name", with(2, 'a')},
        {"an empty name", with(2 + kPlayersRowSize, 0)},
        {"bytes after a name's end", with(2 + 11, 'X')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        folder.write(kPlayersFile, c.bytes);
        PlayersState players;
        loadPlayers(folder / kPlayersFile, players, 5);
        EXPECT_EQ(players.playerCount, 1);
        // Checks every row and not just the first, because a partly accepted file would show up in
        // the later ones.
        for (size_t p = 0; p < kMaxPlayers; ++p) {
            EXPECT_EQ(players.players[p].name, defaultPlayerName(static_cast<int>(p)));
            EXPECT_EQ(players.players[p].ballChoice, 0);
        }
    }
    TempFolder empty;
    PlayersState players;
    loadPlayers(empty / kPlayersFile, players, 5);
    EXPECT_EQ(players.players[0].name, "PLAYER 1");
    EXPECT_FALSE(std::filesystem::exists(empty / kPlayersFile)) << "loading writes nothing";
}

TEST(HighScores, DefaultTable)
{
    // Row e describes a game with 5 - e pins and then a miss (12) in every frame. Ten frames give
    // the total 50 - 10 * e, so the rows run 50, 40, 30, 20, 10. Mark 20 is the unused extra ball,
    // stored as -1.
    HighScoreTable table = defaultHighScores();
    for (int e = 0; e < 5; ++e) {
        EXPECT_EQ(table.highScoreTotals[e][9], 50 - 10 * e);
        EXPECT_EQ(table.highScoreTotals[e][0], 5 - e);
        EXPECT_EQ(table.highScoreMarks[e][0], 5 - e);
        EXPECT_EQ(table.highScoreMarks[e][1], 12);
        EXPECT_EQ(table.highScoreMarks[e][18], 5 - e);
        EXPECT_EQ(table.highScoreMarks[e][19], 12);
        EXPECT_EQ(table.highScoreMarks[e][20], -1);
        for (int16_t split : table.highScoreSplits[e]) EXPECT_EQ(split, -1);
    }
}

TEST(HighScores, FileLayoutAndRoundTrip)
{
    HighScoreTable table = defaultHighScores();
    table.highScoreMarks[1][3] = 10;
    // Row 3 totals 20, so 7 keeps the rows in falling order.
    table.highScoreTotals[4][9] = 7; // still below row 3: the file is read in ranked order
    table.highScoreSplits[2][5] = 1;
    std::vector<uint8_t> bytes = highScoreBytes(table);
    // Each of the 5 rows has 21 marks and 10 totals, or 62 bytes, which makes 310. The split flags
    // follow for all rows at 21 values, or 42 bytes, each: 310 + 210 = 520.
    ASSERT_EQ(bytes.size(), 520u);
    // Reads a value low byte first, independently of the loader, so a matching mistake in saving
    // and loading cannot hide.
    auto at = [&bytes](size_t offset) { return static_cast<int16_t>(bytes[offset] | (bytes[offset + 1] << 8)); };
    EXPECT_EQ(at(62 * 1 + 2 * 3), 10);
    // 248 + 42 + 18 = 308, the last value before the split block begins at 310.
    EXPECT_EQ(at(62 * 4 + 42 + 2 * 9), 7);
    EXPECT_EQ(at(310 + 42 * 2 + 2 * 5), 1);
    EXPECT_EQ(at(0), 5);

    TempFolder folder;
    ASSERT_TRUE(saveHighScores(folder / "highscor.dat", table));
    HighScoreTable loaded;
    loadHighScores(folder / "highscor.dat", loaded);
    EXPECT_EQ(loaded.highScoreMarks, table.highScoreMarks);
    EXPECT_EQ(loaded.highScoreTotals, table.highScoreTotals);
    EXPECT_EQ(loaded.highScoreSplits, table.highScoreSplits);
}

TEST(HighScores, ShortFileKeepsDefaultsBeyondItsEnd)
{
    TempFolder folder;
    // Four bytes cover just the first two marks; everything after them must come from the default
    // table.
    folder.write("highscor.dat", i16s({9, 9}));
    HighScoreTable loaded;
    loadHighScores(folder / "highscor.dat", loaded);
    HighScoreTable defaults = defaultHighScores();
    EXPECT_EQ(loaded.highScoreMarks[0][0], 9);
    EXPECT_EQ(loaded.highScoreMarks[0][1], 9);
    EXPECT_EQ(loaded.highScoreMarks[0][2], defaults.highScoreMarks[0][2]);
    EXPECT_EQ(loaded.highScoreTotals, defaults.highScoreTotals);
    EXPECT_EQ(loaded.highScoreSplits, defaults.highScoreSplits);

    HighScoreTable missing;
    loadHighScores(folder / "nothing.dat", missing);
    EXPECT_EQ(missing.highScoreTotals, defaults.highScoreTotals);
}

TEST(HighScores, OutOfRangeValuesCountAsNotBowled)
{
    HighScoreTable table = defaultHighScores();
    std::vector<uint8_t> bytes = highScoreBytes(table);
    // Overwrites one value in place, low byte first; -2 becomes fe ff.
    auto put = [&bytes](size_t offset, int16_t v) {
        bytes[offset] = static_cast<uint8_t>(v & 0xff);
        bytes[offset + 1] = static_cast<uint8_t>((v >> 8) & 0xff);
    };
    put(0, 13);            // mark past the mark models
    put(2, -2);            // mark below "not bowled"
    put(4, 12);            // a miss is fine
    // Offset 42 follows the 21 marks of row 0, so it is that row's first total. 300 is the highest
    // score in bowling.
    put(42, 301);          // a total no game can reach
    put(44, -5);
    put(310 + 2, 1);       // split flags are kept as stored
    HighScoreTable loaded;
    readHighScores(bytes, loaded);
    EXPECT_EQ(loaded.highScoreMarks[0][0], -1);
    EXPECT_EQ(loaded.highScoreMarks[0][1], -1);
    EXPECT_EQ(loaded.highScoreMarks[0][2], 12);
    EXPECT_EQ(loaded.highScoreTotals[0][0], -1);
    EXPECT_EQ(loaded.highScoreTotals[0][1], -1);
    EXPECT_EQ(loaded.highScoreSplits[0][1], 1);
}

// Lists leftovers directly in the folder by their extension; subfolders are not searched.
std::vector<std::string> temporariesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".tmp") names.push_back(entry.path().filename().string());
    }
    return names;
}

// Runs `write` as a player without root's right to write anywhere (when the test runs
// as root) and returns what it returned.
bool asAnOrdinaryUser(const std::function<bool()>& write)
{
    // Without root the permissions already apply, so no child process is needed.
    if (::geteuid() != 0) return write();
    const pid_t child = ::fork();
    // The child gives up root for good, while the parent keeps it for restoring modes and cleaning
    // up. The group must change first, since after setuid the process may no longer do so. Leaving
    // through _exit skips the exit handlers and buffered output inherited from the test run. Only
    // files and the exit status reach the parent; variables changed by the child do not.
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
        ::_exit(write() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that was killed or could not change user (status 2) counts as a failed write.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(AtomicWrite, FailedWriteLeavesThePreviousFileWhole)
{
    TempFolder folder;
    ASSERT_TRUE(saveUserOptions(folder / "user.cfg", UserOptions{3, 3, 3}));
    // A file size limit below the new contents makes the write fail, even for root.
    ::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, going over the limit makes the write return an error instead of ending
    // the process.
    rlimit previous {};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    // Three bytes is half of the six that the options need. Only the soft limit is lowered, so it
    // can be raised again without special rights.
    small.rlim_cur = 3;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = saveUserOptions(folder / "user.cfg", UserOptions{0, 0, 0});
    ::setrlimit(RLIMIT_FSIZE, &previous);
    // Checked after the limit is restored, so that test output sent to a file is not cut off by
    // it.
    EXPECT_FALSE(saved);
    EXPECT_EQ(readAll(folder / "user.cfg"), (std::vector<uint8_t>{3, 0, 3, 0, 3, 0}));
    EXPECT_EQ(temporariesIn(folder.path()), std::vector<std::string>{});
}

TEST(AtomicWrite, ReplacesTheFileAndLeavesNoTemporary)
{
    TempFolder folder;
    // The old contents are longer than the new ones, so any tail left behind would show in the
    // size below.
    folder.write("highscor.dat", "old contents that are longer than six bytes");
    ASSERT_TRUE(saveUserOptions(folder / "highscor.dat", UserOptions{}));
    EXPECT_EQ(readAll(folder / "highscor.dat").size(), 6u);
    EXPECT_EQ(temporariesIn(folder.path()), std::vector<std::string>{});
}

TEST(AtomicWrite, ALinkPlantedWhereTheTemporaryUsedToGoIsNotFollowed)
{
    TempFolder folder;
    const std::filesystem::path victim = folder.write("elsewhere/precious", "not to be touched");
    // Points the name user.cfg.tmp at another file. If the save opened that name and followed the
    // link, the other file's text would be replaced.
    std::filesystem::create_symlink(victim, folder / "user.cfg.tmp");
    ASSERT_TRUE(saveUserOptions(folder / "user.cfg", UserOptions{4, 0, 7}));
    EXPECT_EQ(readAll(victim), (std::vector<uint8_t>{'n', 'o', 't', ' ', 't', 'o', ' ', 'b', 'e', ' ', 't', 'o', 'u',
                                                     'c', 'h', 'e', 'd'}));
    // The saved file must be a regular one: renaming the link itself into place would also leave
    // the other file untouched.
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "user.cfg"));
    EXPECT_EQ(readAll(folder / "user.cfg"), (std::vector<uint8_t>{4, 0, 0, 0, 7, 0}));
}

TEST(AtomicWrite, TheReplacedFileKeepsItsModeAndItsOwner)
{
    TempFolder folder;
    const std::filesystem::path file = folder.write("highscor.dat", "old");
    const bool root = ::geteuid() == 0;
    // As root the file is given to another user, because a new file would belong to root and a
    // lost owner could be noticed. An ordinary user cannot give files away, so the current ids are
    // expected.
    const uid_t owner = root ? 65534 : ::geteuid();
    const gid_t group = root ? 65534 : ::getegid();
    if (root) {
        ASSERT_EQ(::chown(file.c_str(), owner, group), 0);
    }
    // A read-only file can still be replaced, since renaming over it needs write permission on the
    // folder and not on the file.
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);

    ASSERT_TRUE(saveHighScores(file, defaultHighScores()));
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    // The mask drops the file type bits and keeps the permission bits.
    EXPECT_EQ(after.st_mode & 07777, 0444u);
    EXPECT_EQ(after.st_uid, owner);
    EXPECT_EQ(after.st_gid, group);
    EXPECT_EQ(readAll(file), highScoreBytes(defaultHighScores()));
}

TEST(AtomicWrite, AReadOnlyFolderWithAWritableFileGetsTheFileRewrittenInPlace)
{
    TempFolder folder;
    // The old contents are 520 bytes, as long as a table, so rewriting in place changes every byte
    // without changing the size.
    const std::filesystem::path file = folder.write("highscor.dat", std::string(520, 'x'));
    // The file is open to everyone but the folder to nobody, so no temporary can be created beside
    // it and the file itself must be written. Root would ignore these modes, hence
    // asAnOrdinaryUser.
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
    HighScoreTable table = defaultHighScores();
    table.highScoreTotals[0][9] = 299;

    const bool saved = asAnOrdinaryUser([&] { return saveHighScores(file, table); });
    ::chmod(folder.path().c_str(), 0755);
    // Checked after the folder is writable again, so that a failure cannot prevent its removal.
    EXPECT_TRUE(saved);
    EXPECT_EQ(readAll(file), highScoreBytes(table));
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    // When run as root the writer is another user, so an unchanged owner shows that the file was
    // not swapped for a new one.
    EXPECT_EQ(after.st_uid, ::geteuid());
    EXPECT_EQ(temporariesIn(folder.path()), std::vector<std::string>{});
}

// Each name below would make a plain open wait for ever or read without end; the
// alarm turns such a hang into a failure.
TEST(OutsideFiles, OnlyRegularFilesAreReadAndOpeningNeverWaits)
{
    TempFolder folder;
    folder.write("plain", "abc");
    std::filesystem::create_symlink(folder / "plain", folder / "link");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0644), 0);
    std::filesystem::create_directory(folder / "folder");
    struct Case {
        std::filesystem::path path;
        bool read;
        // Empty means that no message is expected. A missing file is one such case: it gives no
        // bytes, but it is not reported as a refusal.
        std::string refusal; // a part of it
    };
    const Case cases[] = {
        {folder / "plain", true, ""},
        {folder / "link", true, ""},
        {folder / "missing", false, ""},
        {folder / "fifo", false, "FIFO"},
        {folder / "folder", false, "folder"},
        {"/dev/zero", false, "character device"},
    };
    ::alarm(20);
    for (const Case& c : cases) {
        // Starts with text so that the check for an empty message proves the call clears it.
        std::string refusal = "stale";
        std::optional<std::vector<uint8_t>> bytes = readFileBytes(c.path, 1u << 20, &refusal);
        EXPECT_EQ(bytes.has_value(), c.read) << c.path;
        if (bytes) {
            // The link gives the same three bytes, so links to regular files are followed.
            EXPECT_EQ(bytes->size(), 3u) << c.path;
        }
        if (c.refusal.empty()) {
            EXPECT_EQ(refusal, "") << c.path;
        } else {
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.path << ": " << refusal;
        }
    }
    // These differ from the defaults, so keeping 3 shows that a refused file leaves the options as
    // they were.
    UserOptions options{3, 4, 1};
    loadUserOptions(folder / "fifo", options);
    EXPECT_EQ(options.houseSize, 3);
    ::alarm(0);
}
} // namespace
