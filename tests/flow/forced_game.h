#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "game/game_state.h"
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
