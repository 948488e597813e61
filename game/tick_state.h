#pragma once
#include <cstdint>

// The tick's own counters and its three small animations: the title screen, the
// mouse-instruction hint and the screen fade. The screen starts black, fading in.
struct TickState {
    int32_t tickCount = 0;     // ticks since the last new-game reset
    int16_t physicsPeriod = 1; // the periodic block runs when tickCount % physicsPeriod == 0

    float fadeAlpha = 1.0f; // opacity of the black fade quad
    int16_t fadingIn = 1;
    int16_t fadeOutRequested = 0;
    int16_t fadeOutDone = 0; // the renderer performs the pending screen change

    float titleWobblePhase = 0; // radians
    float titleScroll = 0;      // 0..16, the tile spacing
    float titlePinAngle = 0;    // degrees

    int16_t hintState = 0;      // 0 none, 1..5 instruction image 1..5
    float hintClickPhase = 0;   // radians, 0..3pi/2
    float hintSwayPhase = 0;    // radians, 0..2pi
};
