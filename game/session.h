#pragma once
#include <cstdint>
#include <filesystem>

struct InputState;
struct UserOptions;

struct SessionState {
    int32_t quitRequested = 0; // the main loop ends after the pass that sets it
    int16_t tickStep = 4;      // ms of game time per tick; every per-tick rate is scaled by it
    uint8_t f1KeyLatch = 0;    // F1 was held at the previous idle pass
    std::filesystem::path savesFolder = "."; // where S and L/K keep saveshot.000
};

// F1 advances the house size once per press, wrapping from 4 to 0.
void applyHouseSizeKey(InputState& input, SessionState& session, UserOptions& options);
