/*
 * Checks how names spelled with either slash and in any case are matched to real files under a
 * root folder. The fixture writes three mixed-case files into a fresh temporary folder for each
 * test. The tests then cover lookups that succeed, lookups that give nothing, the choice between
 * names differing only in case, the fallback for a file not there yet, and names that try to leave
 * their folder.
 */
#include "base/paths.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {
class PathResolver : public testing::Test {
protected:
    void SetUp() override
    {
        root.write("data/sound/BackWall.mp3", "x");
        root.write("data/Ball.ms3d", "x");
        root.write("Tunes/Rock/Track.wma", "x");
    }
    TempFolder root;
};

TEST_F(PathResolver, FindsGameSpellingsRegardlessOfCaseAndSeparators)
{
    struct Case {
        const char* spelled;
        const char* found;
    };
    const Case cases[] = {
        {".\\data\\sound\\BackWall.mp3", "data/sound/BackWall.mp3"},
        {".\\DATA\\SOUND\\backwall.MP3", "data/sound/BackWall.mp3"},
        {"data/ball.ms3d", "data/Ball.ms3d"},
        {"data/Ball.ms3d", "data/Ball.ms3d"},
        {".\\tunes\\rock\\track.wma", "Tunes/Rock/Track.wma"},
        {"./data//sound/./BackWall.mp3", "data/sound/BackWall.mp3"},
        {"Tunes", "Tunes"},
    };
    for (const Case& c : cases) {
        std::optional<fs::path> found = resolvePath(c.spelled, root.path());
        ASSERT_TRUE(found) << c.spelled;
        EXPECT_EQ(fs::relative(*found, root.path()), fs::path(c.found)) << c.spelled;
    }
}

TEST_F(PathResolver, MissingComponentsGiveNothing)
{
    // "data/Ball.ms3d/inner" tries to go through a file, "" and ".\" name no entry at all, and
    // "Bal.ms3d" shows that a near match is not enough.
    for (const char* spelled : {"data/sound/Missing.mp3", "nodata/Ball.ms3d", "data/Ball.ms3d/inner", "", ".\\", "data/Bal.ms3d"}) {
        EXPECT_FALSE(resolvePath(spelled, root.path())) << spelled;
    }
}

TEST_F(PathResolver, ExactSpellingWinsOverOtherCases)
{
    // Needs a file system that tells case apart, as this must be a second file beside Ball.ms3d.
    root.write("data/ball.ms3d", "lower");
    EXPECT_EQ(resolvePath("data/ball.ms3d", root.path())->filename(), "ball.ms3d");
    EXPECT_EQ(resolvePath("data/Ball.ms3d", root.path())->filename(), "Ball.ms3d");
    // Neither spelling exact: the first in name order, the same on every machine.
    EXPECT_EQ(resolvePath("data/BALL.MS3D", root.path())->filename(), "Ball.ms3d");
}

TEST_F(PathResolver, PathForSpellingFallsBackToTheNormalisedName)
{
    EXPECT_EQ(pathForSpelling(".\\user.cfg", root.path()), root.path() / "user.cfg");
    root.write("User.CFG", "x");
    EXPECT_EQ(pathForSpelling("user.cfg", root.path()), root.path() / "User.CFG");
}

TEST_F(PathResolver, NamesFromDataStayInsideTheirFolder)
{
    // This file exists just above data, so the refusals of the climbing names below are not due to
    // a missing file.
    root.write("secret.bmp", "x");
    fs::path data = root.path() / "data";
    EXPECT_TRUE(resolveInside(data, "sound\\BACKWALL.mp3"));
    EXPECT_TRUE(resolveInside(data, "Ball.ms3d"));
    for (const char* name : {"../secret.bmp", "..\\secret.bmp", "sound/../../secret.bmp", "/etc/passwd", "\\etc\\passwd", "C:\\x.bmp", ""}) {
        EXPECT_FALSE(resolveInside(data, name)) << name;
    }
}
} // namespace
