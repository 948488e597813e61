/*
 * Runs the world's writers in turn on one shared DataWriter; the first exception skips the
 * remaining writers and returns false.
 */
#include "tools/assetgen/world/world.h"

#include <cstdio>
#include <exception>

#include "tools/assetgen/common/output.h"
#include "tools/assetgen/world/world_parts.h"

bool generateWorld(const std::filesystem::path& gameFolder)
{
    DataWriter out(gameFolder / "data");
    try {
        world::writeLane(out);
        world::writeHouseWalls(out);
        world::writePins(out);
        world::writeMachinery(out);
        world::writeBalls(out);
        world::writeAimingAids(out);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "assetgen: %s\n", error.what());
        return false;
    }
    // Getting here without an exception isn't enough; the writer's own status decides.
    return out.ok();
}
