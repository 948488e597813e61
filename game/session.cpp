#include "game/session.h"

#include "game/input.h"
#include "game/user_files.h"

void applyHouseSizeKey(InputState& input, ShellState& shell, UserOptions& options)
{
    if (!keyPressed(input, VkF1, shell.f1KeyLatch)) return;
    options.houseSize = static_cast<int16_t>(options.houseSize >= 4 ? 0 : options.houseSize + 1);
}
