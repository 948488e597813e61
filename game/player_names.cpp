/*
 * Reduces typed names to one canonical form in a single pass, and tests a name by comparing it
 * with its own cleaned form.
 */
#include "game/player_names.h"

namespace {
bool allowedInName(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' '; }

char upperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
} // namespace

std::string cleanPlayerName(std::string_view typed)
{
    std::string name;
    for (char typedChar : typed) {
        const char c = upperCase(typedChar);
        if (!allowedInName(c)) continue;
        if (c == ' ' && (name.empty() || name.back() == ' ')) continue;
        // Only characters that passed the filters count towards the length, and a kept space can
        // be the twelfth: eleven letters, a space and more text end as eleven letters after the
        // trim.
        if (name.size() == kPlayerNameLength) break;
        name += c;
    }
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

bool isCleanPlayerName(std::string_view name) { return !name.empty() && cleanPlayerName(name) == name; }

std::string defaultPlayerName(int player) { return "PLAYER " + std::to_string(player + 1); }

std::string finishedName(std::string_view edited, int player)
{
    std::string name = cleanPlayerName(edited);
    return name.empty() ? defaultPlayerName(player) : name;
}
