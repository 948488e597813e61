/*
 * Pins down where the game reads its data and keeps a player's settings, saves and tunes. The
 * choice itself is tested as a plain mapping from facts about the program folder and environment
 * strings to paths, so made-up absolute paths are enough there. Recognising an installed tree and
 * creating the folders touch the disk, and those tests build their trees inside a TempFolder. The
 * folders chosen by chooseGameFolders are what makeUserFolders then creates, and its result is an
 * empty string on success or a message for the player.
 */
#include "base/paths.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {
TEST(UserFolders, ChoiceFollowsTheFolderAndTheXdgRules)
{
    const fs::path game = "/games/kegrush";
    const fs::path share = "/usr/share/kegrush";
    struct Case {
        const char* what;
        // In order: the installed data folder if there is one, whether the program folder can be
        // written, and whether it already holds settings.
        ProgramFolderFacts facts;
        UserEnvironment environment;
        fs::path data, config, saves, userTunes;
    };
    const Case cases[] = {
        {"writable game folder", {std::nullopt, true, false}, {"/home/p", "/x/conf", "/x/data"}, game, game, game, {}},
        {"read-only game folder that holds the settings", {std::nullopt, false, true}, {"/home/p", "/x/conf", "/x/data"},
         game, game, game, {}},
        {"read-only game folder, XDG set", {std::nullopt, false, false}, {"/home/p", "/x/conf", "/x/data"}, game,
         "/x/conf/kegrush", "/x/data/kegrush", "/x/data/kegrush/Tunes"},
        {"read-only game folder, XDG unset", {std::nullopt, false, false}, {"/home/p", "", ""}, game,
         "/home/p/.config/kegrush", "/home/p/.local/share/kegrush", "/home/p/.local/share/kegrush/Tunes"},
        {"XDG relative counts as unset", {std::nullopt, false, false}, {"/home/p", "conf", "./data"}, game,
         "/home/p/.config/kegrush", "/home/p/.local/share/kegrush", "/home/p/.local/share/kegrush/Tunes"},
        {"installed, even in a writable prefix", {share, true, true}, {"/home/p", "/x/conf", ""}, share, "/x/conf/kegrush",
         "/home/p/.local/share/kegrush", "/home/p/.local/share/kegrush/Tunes"},
        {"no absolute home anywhere", {share, false, false}, {"", "", "rel"}, share, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GameFolders chosen = chooseGameFolders(game, c.facts, c.environment);
        EXPECT_EQ(chosen.data, c.data);
        EXPECT_EQ(chosen.config, c.config);
        EXPECT_EQ(chosen.saves, c.saves);
        EXPECT_EQ(chosen.userTunes, c.userTunes);
        // Only the first two rows keep everything in the game folder, so only they expect the flag
        // to be true.
        EXPECT_EQ(chosen.beside, c.config == game);
    }
}

TEST(UserFolders, AnInstalledTreeIsToldFromAGameFolder)
{
    TempFolder prefix;
    prefix.write("lib/kegrush/kegrush", "x");
    EXPECT_FALSE(installedDataFolder(prefix / "lib/kegrush")) << "no share folder yet";
    prefix.write("share/kegrush/data/Ball.ms3d", "x");
    EXPECT_EQ(installedDataFolder(prefix / "lib/kegrush"), prefix / "share/kegrush");

    prefix.write("game/data/Ball.ms3d", "x");
    // Data next to the program marks a self-contained game folder, so no installed folder is
    // reported.
    EXPECT_FALSE(installedDataFolder(prefix / "game"));
    prefix.write("lib/kegrush/data/Ball.ms3d", "x");
    EXPECT_FALSE(installedDataFolder(prefix / "lib/kegrush")) << "its own data wins";
}

TEST(UserFolders, MadeOnFirstUseOrExplainedWhenTheyCannotBe)
{
    TempFolder home;
    GameFolders folders = chooseGameFolders("/games/kegrush", {}, {home.path().string(), "", ""});
    EXPECT_EQ(makeUserFolders(folders), "");
    EXPECT_TRUE(fs::is_directory(folders.config));
    EXPECT_TRUE(fs::is_directory(folders.userTunes));
    EXPECT_TRUE(canWriteIn(folders.saves));
    EXPECT_EQ(makeUserFolders(folders), "") << "a second start finds them";

    // No folder can be created below a regular file, whoever runs the test, so this failure does
    // not depend on permissions.
    home.write("blocked", "a file where a folder should be");
    folders = chooseGameFolders("/games/kegrush", {}, {(home / "blocked").string(), "", ""});
    const std::string message = makeUserFolders(folders);
    EXPECT_NE(message.find((home / "blocked").string()), std::string::npos) << message;
    EXPECT_NE(message.find("nothing can be saved"), std::string::npos) << message;

    // With no home the chosen paths are empty, and that too must give a message.
    folders = chooseGameFolders("/games/kegrush", {}, {});
    EXPECT_NE(makeUserFolders(folders), "");
    EXPECT_FALSE(canWriteIn(home / "missing"));
}
} // namespace
