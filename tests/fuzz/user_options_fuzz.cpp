// libFuzzer target for "user.cfg": whatever the bytes, the house size and the music
// volume stay inside the button arrays they index, and what is written back reads
// back the same.
#include "game/user_files.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    UserOptions options;
    readUserOptions(std::span(data, size), options);
    if (options.houseSize < 0 || options.houseSize > 4) __builtin_trap();
    if (options.musicVolume < 0 || options.musicVolume > 5) __builtin_trap();

    const std::vector<uint8_t> written = userOptionsBytes(options);
    if (written.size() != kUserOptionsSize) __builtin_trap();
    UserOptions again;
    readUserOptions(written, again);
    if (again.houseSize != options.houseSize || again.musicVolume != options.musicVolume ||
        again.ballChoice != options.ballChoice)
        __builtin_trap();
    return 0;
}
