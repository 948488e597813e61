// The gamepad's mapping onto the mouse and the keys: the stick's dead zone and speed,
// the buttons' roles, a pad pulled out; then a virtual pad through SDL's real event
// queue and the window's event pump.
#include "game/input.h"
#include "shell/gamepad.h"
#include "shell/window.h"
#include "virtual_pad.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <thread>

namespace {
constexpr int32_t kPad = 7;

Gamepads onePad()
{
    Gamepads gamepads;
    Gamepad pad;
    pad.instance = kPad;
    gamepads.pads.push_back(pad);
    return gamepads;
}

SDL_Event buttonEvent(int button, bool down, int32_t pad = kPad)
{
    SDL_Event event{};
    event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.which = pad;
    event.cbutton.button = static_cast<uint8_t>(button);
    return event;
}

SDL_Event axisEvent(int axis, int16_t value)
{
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.which = kPad;
    event.caxis.axis = static_cast<uint8_t>(axis);
    event.caxis.value = value;
    return event;
}

SDL_Event removedEvent()
{
    SDL_Event event{};
    event.type = SDL_CONTROLLERDEVICEREMOVED;
    event.cdevice.which = kPad;
    return event;
}

TEST(GamepadPointer, TheStickMovesLikeTheMouseOutsideItsDeadZone)
{
    // Mouse pixels over 100 ticks with the stick held at `value`.
    struct Case {
        int16_t valueX, valueY;
        int32_t pixelsX, pixelsY;
    };
    const int16_t halfway = int16_t(kStickDeadZone + (32767 - kStickDeadZone) / 2);
    const Case cases[] = {
        {0, 0, 0, 0},
        {kStickDeadZone, -kStickDeadZone, 0, 0},       // the edge of the dead zone is still rest
        {32767, 0, 200, 0},                           // all the way: kPadPixelsPerTick a tick
        {-32768, 32767, -200, 200},                   // down is +y, as the mouse's
        {halfway, -halfway, 99, -99},                 // half way past the dead zone: half speed
        {kStickDeadZone + 200, 0, 1, 0},              // just past it: a crawl, not a jump
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.valueX << ", " << c.valueY);
        Gamepads gamepads = onePad();
        gamepads.pads[0].stickX = c.valueX;
        gamepads.pads[0].stickY = c.valueY;
        InputState input;
        for (int tick = 0; tick < 100; ++tick) addPadMotion(gamepads, input, 1.0);
        EXPECT_EQ(input.mouseDeltaX, c.pixelsX);
        EXPECT_EQ(input.mouseDeltaY, c.pixelsY);
    }
}

TEST(GamepadPointer, PumpsOfAnyLengthAddUpAndAStallDoesNotFlingTheCursor)
{
    Gamepads gamepads = onePad();
    gamepads.pads[0].stickX = 32767;
    InputState input;
    // A fast machine pumps many times a tick; fractions of a pixel are kept.
    for (int pump = 0; pump < 400; ++pump) addPadMotion(gamepads, input, 0.25);
    EXPECT_EQ(input.mouseDeltaX, 200);

    input.mouseDeltaX = 0;
    addPadMotion(gamepads, input, 10000.0); // forty seconds stuck in one frame
    EXPECT_EQ(input.mouseDeltaX, int32_t(kPadLongestGapTicks * kPadPixelsPerTick));
}

TEST(GamepadPointer, TheDpadPushesAllTheWayAndAddsToTheStickUpToFull)
{
    struct Case {
        const char* name;
        std::vector<int> held;
        int16_t stickX;
        std::array<float, 2> push;
    };
    const Case cases[] = {
        {"right", {SDL_CONTROLLER_BUTTON_DPAD_RIGHT}, 0, {1, 0}},
        {"up and left", {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_LEFT}, 0, {-1, -1}},
        {"left and right cancel", {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT}, 0, {0, 0}},
        {"with the stick, never past full", {SDL_CONTROLLER_BUTTON_DPAD_RIGHT}, 32767, {1, 0}},
        {"against the stick", {SDL_CONTROLLER_BUTTON_DPAD_LEFT}, 32767, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gamepads gamepads = onePad();
        InputState input;
        for (int button : c.held) handleGamepadEvent(gamepads, buttonEvent(button, true), input);
        handleGamepadEvent(gamepads, axisEvent(SDL_CONTROLLER_AXIS_LEFTX, c.stickX), input);
        EXPECT_EQ(padPointer(gamepads), c.push);
        EXPECT_EQ(input.keyPresses, (std::array<uint8_t, 256>{})) << "the d-pad is no key";
    }
}

TEST(GamepadButtons, AClicksXRightClicksBIsEscapeTheRightShoulderIsSpaceAndTheRestDoNothing)
{
    Gamepads gamepads = onePad();
    InputState input;
    handleGamepadEvent(gamepads, buttonEvent(SDL_CONTROLLER_BUTTON_A, true), input);
    EXPECT_EQ(input.leftButtonDown, 1);
    EXPECT_EQ(input.leftButtonClicked, 1);
    input.leftButtonClicked = 0; // taken by the game
    handleGamepadEvent(gamepads, buttonEvent(SDL_CONTROLLER_BUTTON_A, true), input);
    EXPECT_EQ(input.leftButtonClicked, 0) << "a press already held is no new click";
    handleGamepadEvent(gamepads, buttonEvent(SDL_CONTROLLER_BUTTON_A, false), input);
    EXPECT_EQ(input.leftButtonDown, 0);

    InputState right;
    handleGamepadEvent(gamepads, buttonEvent(SDL_CONTROLLER_BUTTON_X, true), right);
    EXPECT_EQ(right.rightButtonDown, 1);
    EXPECT_EQ(right.rightButtonClicked, 1);
    EXPECT_EQ(right.leftButtonClicked, 0);
    handleGamepadEvent(gamepads, buttonEvent(SDL_CONTROLLER_BUTTON_X, false), right);
    EXPECT_EQ(right.rightButtonDown, 0);

    for (const auto& [button, key] : {std::pair{SDL_CONTROLLER_BUTTON_B, VkEscape},
                                      std::pair{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, VkSpace}}) {
        SCOPED_TRACE(int(key));
        InputState keyInput;
        handleGamepadEvent(gamepads, buttonEvent(button, true), keyInput);
        EXPECT_EQ(keyInput.keys[key], 1);
        EXPECT_EQ(keyInput.keyPresses[key], 1);
        EXPECT_EQ(keyInput.typedCount, 1); // as a key from the keyboard is typed
        handleGamepadEvent(gamepads, buttonEvent(button, false), keyInput);
        EXPECT_EQ(keyInput.keys[key], 0);
        EXPECT_EQ(keyInput.keyPresses[key], 1) << "the press stays for the tick to take";
    }

    InputState untouched;
    for (int button : {SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                       SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_BACK}) {
        handleGamepadEvent(gamepads, buttonEvent(button, true), untouched);
    }
    handleGamepadEvent(gamepads, buttonEvent(SDL_CONTROLLER_BUTTON_A, true, 99), untouched); // a pad never opened
    EXPECT_EQ(untouched.leftButtonDown, 0);
    EXPECT_EQ(untouched.rightButtonDown, 0);
    EXPECT_EQ(untouched.keyPresses, (std::array<uint8_t, 256>{}));
    EXPECT_EQ(untouched.typedCount, 0);
}

TEST(GamepadButtons, APadPulledOutLetsGoOfWhatItHeld)
{
    Gamepads gamepads = onePad();
    InputState input;
    handleGamepadEvent(gamepads, buttonEvent(SDL_CONTROLLER_BUTTON_A, true), input);
    handleGamepadEvent(gamepads, buttonEvent(SDL_CONTROLLER_BUTTON_B, true), input);
    handleGamepadEvent(gamepads, buttonEvent(SDL_CONTROLLER_BUTTON_X, true), input);
    handleGamepadEvent(gamepads, axisEvent(SDL_CONTROLLER_AXIS_LEFTX, 32767), input);
    handleGamepadEvent(gamepads, removedEvent(), input);
    EXPECT_TRUE(gamepads.pads.empty());
    EXPECT_EQ(input.leftButtonDown, 0);
    EXPECT_EQ(input.rightButtonDown, 0);
    EXPECT_EQ(input.keys[VkEscape], 0);
    addPadMotion(gamepads, input, 100.0);
    EXPECT_EQ(input.mouseDeltaX, 0) << "its stick no longer moves the cursor";
}

// A virtual pad through SDL's queue and pumpWindowEvents, frame by frame as the main
// loop pumps; no window is needed for a pad's events.
class PadEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        openGamepadSupport();
        ASSERT_TRUE(SDL_WasInit(SDL_INIT_GAMECONTROLLER));
    }
    void TearDown() override
    {
        destroyGameWindow(); // closes the pads the window opened
        SDL_Quit();
    }

    void pumpFrame()
    {
        WindowEvents events;
        pumpWindowEvents(input, events);
    }
    // Frames until the condition holds: a pad's changes reach the queue on SDL's next
    // joystick update, which the pump itself runs. Bounded by frames, not by time.
    template <class Condition> bool pumpUntil(Condition condition)
    {
        for (int frame = 0; frame < 500; ++frame) {
            pumpFrame();
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    InputState input;
};

TEST_F(PadEvents, APadPluggedInClicksTypesMovesAndLetsGoWhenPulledOut)
{
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    // Plugged in: the window opens it as a game controller on SDL's announcement.
    ASSERT_TRUE(pumpUntil([&] { return SDL_GameControllerFromInstanceID(pad.instance()) != nullptr; }))
        << "the pad was never opened as a game controller";

    pad.press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(pumpUntil([&] { return input.leftButtonClicked != 0; })) << "A never clicked";
    pad.release(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(pumpUntil([&] { return input.leftButtonDown == 0; }));

    pad.press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    pad.press(SDL_CONTROLLER_BUTTON_B);
    ASSERT_TRUE(pumpUntil([&] { return input.keyPresses[VkSpace] == 1 && input.keyPresses[VkEscape] == 1; }));
    pad.release(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    pad.release(SDL_CONTROLLER_BUTTON_B);

    // Inside the dead zone the cursor stays however long the frames run.
    pad.push(SDL_CONTROLLER_AXIS_LEFTX, kStickDeadZone - 100);
    pad.push(SDL_CONTROLLER_AXIS_LEFTY, -(kStickDeadZone - 100));
    for (int frame = 0; frame < 20; ++frame) {
        pumpFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(input.mouseDeltaX, 0);
    EXPECT_EQ(input.mouseDeltaY, 0);

    pad.push(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    pad.push(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    ASSERT_TRUE(pumpUntil([&] { return input.mouseDeltaX <= -20; })) << "the stick never moved the cursor";
    EXPECT_GT(input.mouseDeltaY, 0) << "down and to the left";

    pad.press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(pumpUntil([&] { return input.leftButtonDown != 0; }));
    pad.unplug();
    ASSERT_TRUE(pumpUntil([&] { return input.leftButtonDown == 0; })) << "the pad pulled out still holds A";
    input.mouseDeltaX = 0;
    input.mouseDeltaY = 0;
    for (int frame = 0; frame < 10; ++frame) {
        pumpFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(input.mouseDeltaX, 0) << "the stick of a pad pulled out still moves the cursor";
}
} // namespace
