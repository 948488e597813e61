#pragma once
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "game/flow.h"
#include "game/game_state.h"
#include "game/pinsetter.h"
#include "game/scoring.h"
#include "headless/headless_game.h"
#include "physics/lane.h"

// Deliveries written as the simulator's score tokens: "7" (seven more pins fall,
// lowest numbers first) or "L7,10" (exactly these stand afterwards).
inline std::vector<std::string> tokensOf(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;) tokens.push_back(token);
    return tokens;
}

// The pins that stay standing after the token, from those standing now.
inline uint16_t standingAfter(const std::string& token, uint16_t standing)
{
    if (token[0] == 'L') {
        uint16_t mask = 0;
        std::istringstream in(token.substr(1));
        for (std::string pin; std::getline(in, pin, ',');)
            if (!pin.empty()) mask = static_cast<uint16_t>(mask | (1u << (std::stoi(pin) - 1)));
        return mask;
    }
    int fall = std::stoi(token);
    for (int i = 0; i < 10 && fall > 0; ++i) {
        if (standing & (1u << i)) {
            standing = static_cast<uint16_t>(standing & ~(1u << i));
            --fall;
        }
    }
    return standing;
}

// Records the deliveries one by one on a deck set by hand, servicing the rack the
// way the chosen sweep cycle would.
inline GameState recordByHand(const std::string& deliveries)
{
    auto state = std::make_unique<GameState>();
    SilentAudio audio;
    newGame(*state);
    placePins(state->lane, state->random, lane::kPinDeckY, 1);
    for (const std::string& token : tokensOf(deliveries)) {
        const uint16_t standing = standingAfter(token, standingPinsMask(*state));
        for (int i = 0; i < 10; ++i)
            if ((standing & (1u << i)) == 0) state->lane.pins[static_cast<size_t>(i)].inPlay = 0;
        recordDelivery(*state, audio);
        const int16_t fresh = state->delivery.settleCounter == kFullClearCycle ? 1 : 0;
        placePins(state->lane, state->random, lane::kPinDeckY, fresh);
    }
    return *state;
}
