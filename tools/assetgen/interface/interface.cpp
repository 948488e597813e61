/*
 * Runs the interface writers in turn over one shared output and one set of fonts, stopping at the
 * first exception.
 */
#include "tools/assetgen/interface/interface.h"

#include <cstdio>
#include <exception>

#include "tools/assetgen/interface/interface_parts.h"

bool generateInterface(const std::filesystem::path& gameFolder)
{
    DataWriter out(gameFolder / "data");
    try {
        // Constructed inside the try, so an exception from it also becomes a message and false.
        ui::Fonts fonts;
        ui::writeButtons(out, fonts);
        ui::writeMouseHints(out, fonts);
        ui::writePanels(out, fonts);
        ui::writeTitleArt(out, fonts);
        ui::writeScoreSheet(out, fonts);
        ui::writeGlyphs(out, fonts);
        ui::writeCelebrations(out, fonts);
        ui::writeTabs(out, fonts);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "assetgen: %s\n", error.what());
        return false;
    }
    // The writers return nothing, so without an exception the shared output decides the result.
    return out.ok();
}
