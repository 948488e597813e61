#pragma once
#include <cstdint>

struct GameState;
struct Assets;
class Audio;

// The player's wish to have the rest of a delivery run as fast as the machine can.
// The game only decides when that is allowed and when it ends; the shell runs the
// ticks back to back meanwhile, and every tick does exactly what it would have done.
struct SkipState {
    uint8_t requested = 0;
    // Asked for before the reaction started: the reaction itself then plays at its own
    // pace, until it is skipped too.
    uint8_t endsAtReaction = 0;
};

// From the moment the ball has reached the pins until the lane is ready for the next
// delivery, in a game still running and not fading. Clicks there do nothing in the
// game, which is why one can be taken for a skip. Once the last delivery is recorded a
// click ends the game, so the skip closes then.
bool skipAllowed(const GameState& state);
// Under the state lock, straight after the window's input is fed in and before any
// tick sees it: a click, a Space press or the skip button while the skip is allowed
// becomes a skip request, and the game never sees it as a click or a key.
bool takeSkipInput(GameState& state);
// Whether the ticks run fast now.
bool skipRunning(const GameState& state);
// Drops the request once it is over: the lane is ready, the game ended, a fade began,
// or the reaction started after a skip asked for before it.
void endSkipWhenOver(GameState& state);
// Ticks run with no frame drawn still voice the reaction when its model would be shown
// at its cue frame, as a drawn frame does: the voice line draws from the game's random
// generator, so leaving it out would change what follows.
void voiceReactionAsIfDrawn(GameState& state, Assets& assets, Audio& audio);
