// libFuzzer target for "VXL.cfg": any bytes map to one of the modes the window code
// knows, with a sound flag of 0 or 1.
#include "shell/display_settings.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {
bool knownMode(const DisplaySettings& s)
{
    constexpr int kModes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1152, 864}, {1280, 1024}, {1600, 1200}};
    bool size = false;
    for (const auto& mode : kModes) size = size || (s.width == mode[0] && s.height == mode[1]);
    bool rate = false;
    for (int r : {60, 70, 72, 75, 85, 100, 120, 0}) rate = rate || s.refresh == r;
    return size && rate && (s.bits == 16 || s.bits == 32) && s.soundEnabled <= 1;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const DisplaySettings settings = parseDisplaySettings(std::span(data, size));
    if (!knownMode(settings)) __builtin_trap();
    return 0;
}
