// A whole delivery thrown with a gamepad, in the real window under Xvfb: SDL's
// virtual pad is plugged in after the window opens, and its presses and pushes go
// through SDL's event queue and the window's event pump (pumpWindowEvents, as the main
// loop calls it each frame) into the input state the game reads. The game between the
// pumps is the headless one (the real tick and the frame's duties, no drawing), run on
// the real clock as the tick thread runs it: 4 ms ticks, as many as are due each frame.
//
// The pad fetches the ball (A), lines it up with the stick and the d-pad, starts the
// aim and stops the three meters (A four times), which releases the ball; the right
// shoulder skips the rest of the delivery as Space does, B goes back to the title as
// Escape does, and the pad is pulled out with its stick pushed.
#include "audio/audio.h"
#include "game/game_state.h"
#include "game/skip.h"
#include "headless/headless_game.h"
#include "shell/gamepad.h"
#include "shell/tick_thread.h"
#include "shell/window.h"
#include "virtual_pad.h"

#include <SDL.h>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {
class PadDelivery : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
        ASSERT_TRUE(createGameWindow("Kegrush", 1024, 768, 32, 60)) << SDL_GetError();
        // SDL passes a pad's events on only to a program whose window has the focus, as
        // a player's has; Xvfb has no window manager to give it, so the test does.
        SDL_SetWindowInputFocus(SDL_GL_GetCurrentWindow());
        for (int n = 0; n < 300 && !SDL_GetKeyboardFocus(); ++n) frame();
        ASSERT_NE(SDL_GetKeyboardFocus(), nullptr) << "the window never had the focus";
        schedule.start(TickSchedule::Clock::now());
    }
    void TearDown() override
    {
        pad.reset();
        destroyGameWindow();
        SDL_Quit();
    }

    // One pass of the main loop: the events in, the skip taken, the ticks due run, the
    // buffers swapped (which paces the loop to the display's refresh). While the skip
    // runs the ticks go back to back, a frame every hundred of them.
    void frame()
    {
        GameState& s = game.state();
        WindowEvents events;
        pumpWindowEvents(s.input, events);
        takeSkipInput(s);
        const int due = skipRunning(s) ? 100 : schedule.ticksDue(TickSchedule::Clock::now());
        for (int tick = 0; tick < due; ++tick) game.tick();
        presentFrame();
    }
    // Frames until the condition holds; bounded by frames (some 100 s at 60 a second).
    bool until(const std::function<bool(const GameState&)>& condition)
    {
        for (int n = 0; n < 6000; ++n) {
            if (condition(game.state())) return true;
            frame();
        }
        return condition(game.state());
    }
    // A press and its release, each seen by the window.
    void tap(SDL_GameControllerButton button)
    {
        pad->press(button);
        frame();
        frame();
        pad->release(button);
        frame();
    }

    SilentAudio audio;
    HeadlessGame game{audio, 5};
    TickSchedule schedule;
    std::unique_ptr<VirtualPad> pad;
};

TEST_F(PadDelivery, FetchLineUpThreeMeterStopsReleaseSkipAndBackToTheTitle)
{
    ASSERT_TRUE(game.startGame()) << game.failure();
    pad = std::make_unique<VirtualPad>();
    ASSERT_TRUE(pad->plugged()) << SDL_GetError();
    ASSERT_TRUE(until([&](const GameState&) { return SDL_GameControllerFromInstanceID(pad->instance()) != nullptr; }))
        << "the window never opened the pad";
    ASSERT_TRUE(until([&](const GameState&) { return game.readyForDelivery(); }));

    tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(until([](const GameState& s) { return s.delivery.fetchStarted != 0 || s.delivery.fetchingBall == 0; }))
        << "A did not fetch the ball";
    ASSERT_TRUE(until([](const GameState& s) { return s.delivery.fetchingBall == 0; })) << "the fetch never ended";

    // Line up: the ball waits at the right edge; the stick to the left, then the d-pad
    // back to the right a little.
    const float start = game.state().lane.ball.ballX;
    pad->push(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    ASSERT_TRUE(until([&](const GameState& s) { return s.lane.ball.ballX < start - 10; })) << "the stick never moved the ball";
    pad->push(SDL_CONTROLLER_AXIS_LEFTX, 0);
    ASSERT_TRUE(until([](const GameState& s) { return std::fabs(s.lane.ball.ballLateralVelocity) < 0.01f; }));
    const float left = game.state().lane.ball.ballX;
    pad->press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    ASSERT_TRUE(until([&](const GameState& s) { return s.lane.ball.ballX > left + 2; })) << "the d-pad never moved the ball";
    pad->release(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    ASSERT_TRUE(until([](const GameState& s) { return std::fabs(s.lane.ball.ballLateralVelocity) < 0.01f; }));
    const float linedUp = game.state().lane.ball.ballX;
    EXPECT_LT(linedUp, start - 4) << "lined up to the left of where it waited";

    // Four presses of A: aiming starts, then the aim, power and spin meters stop; the
    // last one lets the ball go.
    const ThrowPhase phases[] = {ThrowAiming, ThrowPower, ThrowSpin};
    for (ThrowPhase phase : phases) {
        tap(SDL_CONTROLLER_BUTTON_A);
        ASSERT_TRUE(until([&](const GameState& s) { return s.throwing.throwPhase == phase; }))
            << "A never reached meter phase " << int(phase);
        for (int n = 0; n < 20; ++n) frame(); // the meter runs a while
    }
    tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(until([](const GameState& s) { return s.throwing.throwStarted != 0; })) << "the spin stop never threw";
    EXPECT_NEAR(game.state().lane.ball.ballX, linedUp, 0.5f) << "the pad's release left the line-up alone";
    ASSERT_TRUE(until([](const GameState& s) { return s.lane.ball.ballReleased != 0; })) << "the ball never left the hand";

    // At the pins the right shoulder skips ahead, as Space does.
    ASSERT_TRUE(until([](const GameState& s) { return skipAllowed(s); }));
    tap(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_EQ(game.state().skip.requested, 1) << "the right shoulder did not skip";
    ASSERT_TRUE(until([](const GameState& s) { return s.score.marks[0] != -1; })) << "the delivery was never recorded";

    // B leaves the game for the title, as Escape does.
    ASSERT_TRUE(until([&](const GameState&) { return game.readyForDelivery(); }));
    tap(SDL_CONTROLLER_BUTTON_B);
    ASSERT_TRUE(until([](const GameState& s) { return s.delivery.onTitle != 0; })) << "B never went back to the title";

    // Pulled out with the stick pushed: the cursor stops where it is.
    pad->push(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    for (int n = 0; n < 5; ++n) frame();
    pad->unplug();
    for (int n = 0; n < 5; ++n) frame();
    const float cursorX = game.state().controls.cursorX;
    for (int n = 0; n < 30; ++n) frame();
    EXPECT_EQ(game.state().controls.cursorX, cursorX);
}
} // namespace
