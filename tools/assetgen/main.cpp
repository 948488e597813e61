// Writes the game's art into a game folder: models and textures in data/, sounds in
// data/sound/, demo tunes in Tunes/. Deterministic: the same bytes on every run.
#include "tools/assetgen/bowler/bowler.h"
#include "tools/assetgen/interface/interface.h"
#include "tools/assetgen/sound/sounds.h"
#include "tools/assetgen/world/world.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    std::filesystem::path out;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) out = argv[++i];
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: assetgen --out GAME_FOLDER\n");
        return 2;
    }
    std::filesystem::create_directories(out / "data");
    if (!generateWorld(out)) return 1;
    if (!generateInterface(out)) return 1;
    if (!generateBowler(out)) return 1;
    if (!generateSounds(out)) return 1;
    return 0;
}
