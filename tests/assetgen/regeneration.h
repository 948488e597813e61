/*
 * Hands the generator a temporary folder, then walks what it left under data there and compares
 * each file with its namesake in the build's data folder.
 */
#pragma once
// Running a generator again into a fresh folder must give the very bytes the build wrote.
#include "base/binary_io.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

template <typename Generator>
void expectSameBytesAsTheBuild(Generator generate, const std::filesystem::path& builtData, size_t atLeastFiles)
{
    TempFolder folder;
    ASSERT_TRUE(generate(folder.path()));
    size_t compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "data")) {
        auto again = readFileBytes(entry.path(), 64u << 20);
        auto built = readFileBytes(builtData / entry.path().filename(), 64u << 20);
        // The next line dereferences built, so a missing file has to end the function here.
        ASSERT_TRUE(built) << entry.path().filename() << " is missing from the build's data";
        EXPECT_TRUE(*again == *built) << entry.path().filename() << " differs between runs";
        ++compared;
    }
    // The bound is exclusive: passing 0 still fails on an empty folder.
    EXPECT_GT(compared, atLeastFiles);
}
