/*
 * Each press of F1 moves the house size on by one, wrapping from 4 to 0; the latch keeps a held
 * key from stepping again.
 */
#include "shell/shell_state.h"

#include "shell/input_state.h"
#include "shell/user_files.h"

void applyHouseSizeKey(const InputState& input, ShellState& shell, UserOptions& options)
{
    if (input.keys[VkF1] == 0) {
        shell.f1KeyLatch = 0;
        return;
    }
    if (shell.f1KeyLatch != 0) return;
    options.houseSize = static_cast<int16_t>(options.houseSize >= 4 ? 0 : options.houseSize + 1);
    shell.f1KeyLatch = 1;
}
