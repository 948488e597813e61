/*
 * Checks how command-line words become a CommandLine and how that result is answered before the
 * game starts. A table sends word lists through the parse helper and compares the window mode, the
 * first unknown word and the frame-cap flag. The second test hands parsed lines to
 * answerCommandLine, which gives back a number or, when the game should start, nullopt.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {
CommandLine parse(std::vector<std::string> words)
{
    // The program name goes in before any pointer is taken, because inserting can move the strings
    // and leave earlier pointers dangling.
    words.insert(words.begin(), "kegrush");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    return parseCommandLine(argv);
}

TEST(CommandLine, OptionsAndWhatTheyStart)
{
    struct Case {
        std::vector<std::string> words;
        WindowMode mode;
        std::string unknown;
        bool noFrameCap = false;
    };
    const Case cases[] = {
        {{}, WindowMode::FullScreen, ""},
        {{"--windowed"}, WindowMode::Windowed, ""},
        {{"--windowed", "--fullscreen"}, WindowMode::FullScreen, ""}, // the last one wins
        {{"--fullscreen", "--windowed"}, WindowMode::Windowed, ""},
        {{"--window"}, WindowMode::FullScreen, "--window"},          // no prefixes
        {{"game.cfg", "--bogus"}, WindowMode::FullScreen, "game.cfg"}, // the first stray word is named
        {{"--no-frame-cap", "--windowed"}, WindowMode::Windowed, "", true},
    };
    for (const Case& c : cases) {
        const CommandLine line = parse(c.words);
        EXPECT_EQ(line.windowMode, c.mode) << testing::PrintToString(c.words);
        EXPECT_EQ(line.unknown, c.unknown) << testing::PrintToString(c.words);
        EXPECT_EQ(line.noFrameCap, c.noFrameCap) << testing::PrintToString(c.words);
    }
}

TEST(CommandLine, AnUnknownOptionOutranksHelp)
{
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(answerCommandLine(parse({"--help", "--nope"}), out, err), 2);
    // A temporary file starts at position 0, so ftell shows how much was written. Both positions
    // are read before the -h call, which could move them.
    EXPECT_EQ(std::ftell(out), 0) << "nothing on standard output";
    EXPECT_GT(std::ftell(err), 0);
    EXPECT_EQ(answerCommandLine(parse({"-h"}), out, err), 0);
    EXPECT_EQ(answerCommandLine(parse({"--windowed"}), out, err), std::nullopt) << "the game starts";
    std::fclose(out);
    std::fclose(err);
}
} // namespace
