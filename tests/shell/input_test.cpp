/*
 * Checks the path from mouse and key events to what the game does with them. InputState is the
 * meeting point: the window side records presses and releases in it, and the game side reads it
 * later and uses up the clicks and presses. The first tests fill it by hand, while the KeyEvents
 * tests queue SDL events, pump them once per frame and then run the house-size key or whole game
 * ticks. Pumping has to come before the reader in each frame, or the reader sees the previous
 * frame's state.
 */
#include "audio/audio.h"
#include "game/input.h"
#include "game/session.h"
#include "game/user_files.h"
#include "headless/headless_game.h"
#include "shell/keymap.h"
#include "shell/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {
TEST(ClickEdges, HeldButtonClicksOnceAndAPressAfterReleaseClicksAgain)
{
    InputState input;
    // A click is recorded only when the button goes from up to down, so the down flag has to
    // outlive the clearing of the click.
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
    // The release comes before any logic has run, yet the click remains, so a click shorter than a
    // tick is not lost.
    releaseMouseButton(input, MouseButton::Right);
    EXPECT_EQ(input.rightButtonClicked, 1);
    clearMouseButtons(input);
    EXPECT_EQ(input.rightButtonClicked, 0);
    EXPECT_EQ(input.rightButtonDown, 0);
}

TEST(HouseSizeKey, EachPressAdvancesOnceAndWraps)
{
    InputState input;
    SessionState shell;
    UserOptions options;
    std::vector<int> seen;
    for (int press = 0; press < 5; ++press) {
        input.keys[VkF1] = 1;
        // Three passes over one held key must advance the size once, so the key's earlier state
        // has to be remembered between calls.
        for (int pass = 0; pass < 3; ++pass) applyHouseSizeKey(input, shell, options); // held over passes
        seen.push_back(options.houseSize);
        input.keys[VkF1] = 0;
        // This pass lets the release be noticed; without it the next press would look like the
        // same hold.
        applyHouseSizeKey(input, shell, options);
    }
    // The first press moves the size from 1 to 2, and after 4 it wraps to 0.
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 0, 1}));
}

TEST(KeyMap, GameKeysHaveTheirVirtualKeyCodes)
{
    EXPECT_EQ(virtualKeyFromSdl(SDLK_ESCAPE), 0x1B);
    EXPECT_EQ(virtualKeyFromSdl(SDLK_SPACE), 0x20);
    EXPECT_EQ(virtualKeyFromSdl(SDLK_LSHIFT), 0x10);
    EXPECT_EQ(virtualKeyFromSdl(SDLK_RSHIFT), 0x10);
    // SDL's letter keycodes are lowercase ASCII, while virtual-key codes use the uppercase letter.
    EXPECT_EQ(virtualKeyFromSdl(SDLK_a), 'A');
    EXPECT_EQ(virtualKeyFromSdl(SDLK_t), 'T');
    EXPECT_EQ(virtualKeyFromSdl(SDLK_0), '0');
    EXPECT_EQ(virtualKeyFromSdl(SDLK_9), '9');
    EXPECT_EQ(virtualKeyFromSdl(SDLK_UP), 0x26);
    EXPECT_EQ(virtualKeyFromSdl(SDLK_DOWN), 0x28);
    EXPECT_EQ(virtualKeyFromSdl(SDLK_F1), 0x70);
    // A key with no mapping gives 0.
    EXPECT_EQ(virtualKeyFromSdl(SDLK_CAPSLOCK), 0);
}

// Key events go through SDL's real queue and the window's event handling into the
// input state, once per frame as the main loop pumps them; the game reads them on its
// ticks. A tap is a press and its release inside one frame.
class KeyEvents : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_Quit(); }

    static void push(SDL_Keycode key, bool down, bool repeat = false)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.sym = key;
        // SDL copies the event into its queue, so the local may go out of scope. A result of 1
        // means queued; 0 means an event filter dropped it.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    static void tap(SDL_Keycode key)
    {
        push(key, true);
        push(key, false);
    }
    static void pumpFrame(InputState& input)
    {
        WindowEvents events;
        pumpWindowEvents(input, events);
    }
};

TEST_F(KeyEvents, EveryTapOfF1AdvancesTheHouseSizeAndAHeldF1CountsOnce)
{
    InputState input;
    SessionState shell;
    UserOptions options;
    std::vector<int> seen;
    for (int frame = 0; frame < 5; ++frame) {
        // Press and release are both handled in one pump, so F1 is already up when the size key is
        // applied. The tap counts only because the press is recorded apart from the held state.
        tap(SDLK_F1);
        pumpFrame(input);
        applyHouseSizeKey(input, shell, options);
        seen.push_back(options.houseSize);
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 0, 1}));

    // The size is 1 after the five taps. The press and four repeats must take it to 2 only;
    // counting all five key-downs would bring it round to 1 again.
    push(SDLK_F1, true);
    for (int frame = 0; frame < 4; ++frame) {
        push(SDLK_F1, true, true); // the keyboard's own repeat while held
        pumpFrame(input);
        applyHouseSizeKey(input, shell, options);
    }
    push(SDLK_F1, false);
    pumpFrame(input);
    applyHouseSizeKey(input, shell, options);
    EXPECT_EQ(options.houseSize, 2);
}

TEST_F(KeyEvents, TapsBetweenTicksReachTheGameOnceEach)
{
    SilentAudio audio;
    HeadlessGame game(audio, 1);
    GameState& s = game.state();
    auto frameThenTicks = [&](int ticks) {
        pumpFrame(s.input);
        for (int i = 0; i < ticks; ++i) game.tick();
    };

    tap(SDLK_8);
    frameThenTicks(4);
    EXPECT_EQ(s.tick.physicsPeriod, 8) << "a tapped digit sets slow motion";

    tap(SDLK_UP);
    // Two presses wait in one frame, so they must be counted rather than flagged: the period goes
    // from 8 through 7 to 6.
    tap(SDLK_UP);
    frameThenTicks(4);
    EXPECT_EQ(s.tick.physicsPeriod, 6) << "two taps of Up in one frame";

    const int16_t shadowMode = s.controls.shadowMode;
    tap(SDLK_a);
    frameThenTicks(1);
    // This frame brings no new events, so a second change of mode could come only from a press
    // that the first tick failed to use up.
    frameThenTicks(1);
    EXPECT_EQ(s.controls.shadowMode, (shadowMode + 1) % 4) << "a tap acts once, not again on later ticks";

    // Held keys keep their held meaning: Down repeats while held, Shift is level.
    push(SDLK_DOWN, true);
    push(SDLK_LSHIFT, true);
    frameThenTicks(1);
    EXPECT_EQ(s.tick.physicsPeriod, 7);
    EXPECT_EQ(s.controls.shiftHeld, 1);
    // The press acted on the tick before, taking the period from 6 to 7. These 250 ticks must
    // leave it there, and the next one, the 251st after the press, repeats.
    frameThenTicks(250);
    EXPECT_EQ(s.tick.physicsPeriod, 7);
    frameThenTicks(1);
    EXPECT_EQ(s.tick.physicsPeriod, 8) << "the repeat 251 ticks after the press";
    push(SDLK_DOWN, false);
    push(SDLK_LSHIFT, false);
    // 300 ticks outlast the 251-tick wait, so a period still at 8 shows that the release ended the
    // repeat.
    frameThenTicks(300);
    EXPECT_EQ(s.tick.physicsPeriod, 8);
    EXPECT_EQ(s.controls.shiftHeld, 0);
}
} // namespace
