// Writes the game's art into a game folder: models and textures in data/, sounds in
// data/sound/, demo tunes in Tunes/. Deterministic: the same bytes on every run.
//
// Everything is made in a fresh folder inside the game folder and moved into place only
// once all of it is made: a failed run leaves the previous art whole, and what a run
// wrote is exactly that folder's contents. With --expect those must be the files the
// list names; the build declares the same list as the art's outputs, so a generator that
// starts or stops writing a file fails the build instead of leaving the list stale.
#include "tools/assetgen/bowler/bowler.h"
#include "tools/assetgen/icons.h"
#include "tools/assetgen/interface/interface.h"
#include "tools/assetgen/sound/sounds.h"
#include "tools/assetgen/world/world.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Options {
    fs::path out;
    fs::path expected; // empty: no list to check against
};

std::optional<Options> parseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) options.out = argv[++i];
        else if (arg == "--expect" && i + 1 < argc) options.expected = argv[++i];
        else return std::nullopt;
    }
    if (options.out.empty()) return std::nullopt;
    return options;
}

bool generateAll(const fs::path& gameFolder)
{
    fs::create_directories(gameFolder / "data");
    return generateWorld(gameFolder) && generateInterface(gameFolder) && generateBowler(gameFolder) &&
           generateSounds(gameFolder) && generateIcons(gameFolder);
}

// Names relative to `folder` with forward slashes ("data/sound/Step.mp3"), sorted.
std::vector<std::string> filesUnder(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) names.push_back(entry.path().lexically_relative(folder).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

// One name a line; blank lines and lines starting with '#' are skipped. Sorted.
std::optional<std::vector<std::string>> readList(const fs::path& file)
{
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') names.push_back(line);
    std::sort(names.begin(), names.end());
    return names;
}

// Reports every name that is in one list and not the other; true when there is none.
bool sameFiles(const std::vector<std::string>& written, const std::vector<std::string>& listed,
    const fs::path& listFile)
{
    std::vector<std::string> unlisted, missing;
    std::set_difference(written.begin(), written.end(), listed.begin(), listed.end(), std::back_inserter(unlisted));
    std::set_difference(listed.begin(), listed.end(), written.begin(), written.end(), std::back_inserter(missing));
    for (const std::string& name : unlisted)
        std::fprintf(stderr, "assetgen: wrote %s, which %s does not list\n", name.c_str(), listFile.c_str());
    for (const std::string& name : missing)
        std::fprintf(stderr, "assetgen: %s lists %s, which was not written\n", listFile.c_str(), name.c_str());
    return unlisted.empty() && missing.empty();
}

// Renaming within one file system replaces each old file whole, never leaving half of one.
bool moveInto(const fs::path& from, const std::vector<std::string>& names, const fs::path& to)
{
    for (const std::string& name : names) {
        std::error_code error;
        fs::create_directories((to / name).parent_path(), error);
        if (!error) fs::rename(from / name, to / name, error);
        if (error) {
            std::fprintf(stderr, "assetgen: cannot move %s into %s: %s\n", name.c_str(), to.c_str(),
                error.message().c_str());
            return false;
        }
    }
    return true;
}

bool run(const Options& options)
{
    std::optional<std::vector<std::string>> listed;
    if (!options.expected.empty()) {
        listed = readList(options.expected);
        if (!listed) {
            std::fprintf(stderr, "assetgen: cannot read the list %s\n", options.expected.c_str());
            return false;
        }
    }
    const fs::path staging = options.out / ".assetgen-new";
    fs::remove_all(staging);
    bool ok = generateAll(staging);
    std::vector<std::string> written = ok ? filesUnder(staging) : std::vector<std::string>{};
    ok = ok && (!listed || sameFiles(written, *listed, options.expected));
    ok = ok && moveInto(staging, written, options.out);
    fs::remove_all(staging);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    std::optional<Options> options = parseOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: assetgen --out GAME_FOLDER [--expect FILE_LIST]\n");
        return 2;
    }
    try {
        return run(*options) ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "assetgen: %s\n", error.what());
        return 1;
    }
}
