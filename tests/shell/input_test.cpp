#include "shell/input_state.h"
#include "shell/keymap.h"
#include "shell/shell_state.h"
#include "shell/user_files.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

namespace {
TEST(ClickEdges, HeldButtonClicksOnceAndAPressAfterReleaseClicksAgain)
{
    InputState input;
    pressMouseButton(input, MouseButton::Left);
    EXPECT_EQ(input.leftButtonClicked, 1);
    input.leftButtonClicked = 0; // the game logic consumed it
    pressMouseButton(input, MouseButton::Left); // a repeated press while held
    EXPECT_EQ(input.leftButtonClicked, 0);
    EXPECT_EQ(input.leftButtonDown, 1);
    releaseMouseButton(input, MouseButton::Left);
    EXPECT_EQ(input.leftButtonDown, 0);
    EXPECT_EQ(input.leftButtonClicked, 0) << "a release is not a click";
    pressMouseButton(input, MouseButton::Left);
    EXPECT_EQ(input.leftButtonClicked, 1);
    EXPECT_EQ(input.rightButtonClicked, 0) << "buttons are independent";
}

TEST(ClickEdges, ClickStaysUntilTheLogicClearsIt)
{
    InputState input;
    pressMouseButton(input, MouseButton::Right);
    releaseMouseButton(input, MouseButton::Right);
    EXPECT_EQ(input.rightButtonClicked, 1);
    clearMouseButtons(input);
    EXPECT_EQ(input.rightButtonClicked, 0);
    EXPECT_EQ(input.rightButtonDown, 0);
}

TEST(HouseSizeKey, EachPressAdvancesOnceAndWraps)
{
    InputState input;
    ShellState shell;
    UserOptions options;
    std::vector<int> seen;
    for (int press = 0; press < 5; ++press) {
        input.keys[VkF1] = 1;
        for (int pass = 0; pass < 3; ++pass) applyHouseSizeKey(input, shell, options); // held over passes
        seen.push_back(options.houseSize);
        input.keys[VkF1] = 0;
        applyHouseSizeKey(input, shell, options);
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 0, 1}));
}

TEST(KeyMap, GameKeysHaveTheirVirtualKeyCodes)
{
    EXPECT_EQ(virtualKeyFromSdl(SDLK_ESCAPE), 0x1B);
    EXPECT_EQ(virtualKeyFromSdl(SDLK_SPACE), 0x20);
    EXPECT_EQ(virtualKeyFromSdl(SDLK_LSHIFT), 0x10);
    EXPECT_EQ(virtualKeyFromSdl(SDLK_RSHIFT), 0x10);
    EXPECT_EQ(virtualKeyFromSdl(SDLK_a), 'A');
    EXPECT_EQ(virtualKeyFromSdl(SDLK_t), 'T');
    EXPECT_EQ(virtualKeyFromSdl(SDLK_0), '0');
    EXPECT_EQ(virtualKeyFromSdl(SDLK_9), '9');
    EXPECT_EQ(virtualKeyFromSdl(SDLK_UP), 0x26);
    EXPECT_EQ(virtualKeyFromSdl(SDLK_DOWN), 0x28);
    EXPECT_EQ(virtualKeyFromSdl(SDLK_F1), 0x70);
    EXPECT_EQ(virtualKeyFromSdl(SDLK_CAPSLOCK), 0);
}
} // namespace
