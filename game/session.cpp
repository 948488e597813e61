/*
 * Steps the house-size option from the keyboard, using a latch held in the session.
 */
#include "game/session.h"

#include "game/input.h"
#include "game/user_files.h"

void applyHouseSizeKey(InputState& input, SessionState& session, UserOptions& options)
{
    if (!keyPressed(input, VkF1, session.f1KeyLatch)) return;
    // Any value above 4, such as 7, also becomes 0.
    options.houseSize = static_cast<int16_t>(options.houseSize >= 4 ? 0 : options.houseSize + 1);
}
