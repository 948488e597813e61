/*
 * Plays whole games through HeadlessGame, either with the pinfall of each delivery forced by text
 * tokens or with an AutoPlayer choosing the throws. addGameCommands binds the options before the
 * command line is parsed; runGameCommands then passes the bound values to runScore or runGame.
 * Both drive the game one delivery at a time and end by printing the score as JSON on standard
 * output, while errors go to standard error. Sets of pins pass between the helpers as 16-bit masks
 * in which bit i is pin i + 1. Status 2 means a token that is malformed or cannot be played, 1
 * another failure.
 */
#include "game_commands.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "base/binary_io.h"
#include "game/players.h"
#include "game/statistics.h"
#include "game/scoring.h"
#include "headless/headless_game.h"
#include "physics/lane.h"

namespace {
using nlohmann::json;

// One forced delivery: n more pins fall (lowest numbers first), or exactly these stand.
struct ForcedOutcome {
    // Having a value selects the counting form; when empty, leaveStanding decides, even if it is
    // 0.
    std::optional<int> morePinsDown;
    uint16_t leaveStanding = 0;
    std::string text;
};

// On failure the result is empty and `error` holds the message. "L7,10" sets bits 6 and 9, giving
// the mask 0x240, while "7" sets morePinsDown to 7.
std::optional<ForcedOutcome> parseToken(const std::string& token, std::string& error)
{
    ForcedOutcome outcome;
    outcome.text = token;
    // A bare "L" skips the loop and keeps the mask at 0, which means that no pin is left standing.
    if (!token.empty() && (token[0] == 'L' || token[0] == 'l')) {
        std::string rest = token.substr(1);
        size_t at = 0;
        while (at < rest.size()) {
            size_t comma = rest.find(',', at);
            if (comma == std::string::npos) comma = rest.size();
            const std::string number = rest.substr(at, comma - at);
            // Checking for one or two digits first means std::stoi cannot throw here. An empty
            // piece, as in "L7,,10", is refused by the same test.
            if (number.empty() || number.size() > 2 || number.find_first_not_of("0123456789") != std::string::npos) {
                error = "'" + token + "': expected pin numbers 1..10 separated by commas after L";
                return std::nullopt;
            }
            const int pin = std::stoi(number);
            if (pin < 1 || pin > 10) {
                error = "'" + token + "': there is no pin " + number + " (pins are 1..10)";
                return std::nullopt;
            }
            if (outcome.leaveStanding & (1u << (pin - 1))) {
                error = "'" + token + "': pin " + number + " is listed twice";
                return std::nullopt;
            }
            outcome.leaveStanding = static_cast<uint16_t>(outcome.leaveStanding | (1u << (pin - 1)));
            at = comma + 1;
            // Without this test "L7," would end the loop and pass as "L7". With no comma left,
            // `comma` equals rest.size(), so the last number does not trigger it.
            if (comma + 1 == rest.size()) {
                error = "'" + token + "': a comma must be followed by a pin number";
                return std::nullopt;
            }
        }
        return outcome;
    }
    // The order matters: std::stoi runs only once the token is known to be one or two digits.
    if (token.empty() || token.size() > 2 || token.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(token) > 10) {
        error = "'" + token + "': expected a number of pins 0..10 or L followed by the pins left standing";
        return std::nullopt;
    }
    outcome.morePinsDown = std::stoi(token);
    return outcome;
}

// Turns bit positions into pin numbers counted from 1, so 0x240 becomes [7,10].
json pinList(uint16_t mask)
{
    json pins = json::array();
    for (int i = 0; i < 10; ++i)
        if (mask & (1u << i)) pins.push_back(i + 1);
    return pins;
}

// An empty mask gives "none", so that messages built from it still read as sentences.
std::string describePins(uint16_t mask)
{
    std::string text;
    for (int i = 0; i < 10; ++i)
        if (mask & (1u << i)) text += (text.empty() ? "" : ", ") + std::to_string(i + 1);
    return text.empty() ? "none" : text;
}

json sheet(const GameState& state)
{
    return json{{"marks", state.score.marks},
                {"splitFlags", state.score.splitFlags},
                {"frameTotals", state.score.frameTotals},
                {"gameComplete", state.delivery.gameComplete}};
}

// Every player's sheet in turn order; gameComplete is whether that player's is.
json playerSheets(const GameState& state)
{
    json players = json::array();
    for (int p = 0; p < state.players.playerCount; ++p) {
        const ScoreSheet& score = playerSheet(state, p);
        players.push_back(json{{"name", state.players.players[static_cast<size_t>(p)].name},
                               {"marks", score.marks},
                               {"splitFlags", score.splitFlags},
                               {"frameTotals", score.frameTotals},
                               {"gameComplete", sheetComplete(score) ? 1 : 0}});
    }
    return players;
}

// The pins to knock away for the outcome, or a message saying why it cannot happen.
std::optional<uint16_t> pinsToKnock(const ForcedOutcome& outcome, uint16_t standing, std::string& error)
{
    // A count of 0 never enters the loop and returns an empty mask, a delivery that takes no pins.
    // With pins 7 and 10 standing, a count of 1 knocks 7 and leaves 10.
    if (outcome.morePinsDown) {
        int wanted = *outcome.morePinsDown;
        uint16_t knock = 0;
        for (int i = 0; i < 10 && wanted > 0; ++i) {
            if (standing & (1u << i)) {
                knock = static_cast<uint16_t>(knock | (1u << i));
                --wanted;
            }
        }
        // Whatever is left in `wanted` could not be met: asking for 5 with 3 pins standing leaves
        // 2.
        if (wanted > 0) {
            error = "'" + outcome.text + "': only " + std::to_string(std::popcount(standing)) +
                    " pins stand (" + describePins(standing) + ")";
            return std::nullopt;
        }
        return knock;
    }
    // A pin that has fallen cannot be left standing, so each listed pin must still be in
    // `standing`.
    const uint16_t alreadyDown = static_cast<uint16_t>(outcome.leaveStanding & ~standing);
    if (alreadyDown != 0) {
        error = "'" + outcome.text + "': pin " + describePins(alreadyDown) + " is already down (standing: " +
                describePins(standing) + ")";
        return std::nullopt;
    }
    // On a full rack, 0x3FF, "L7,10" gives 0x3FF & ~0x240 = 0x1BF: every pin but 7 and 10.
    return static_cast<uint16_t>(standing & ~outcome.leaveStanding);
}

// All tokens are parsed before the game starts, so a typo in the last one is reported without
// playing anything. Whether a well-formed token fits the pins on the deck can be judged only when
// its turn comes.
int runScore(const std::vector<std::string>& scoreTokens)
{
    std::vector<ForcedOutcome> outcomes;
    for (const std::string& token : scoreTokens) {
        std::string error;
        std::optional<ForcedOutcome> outcome = parseToken(token, error);
        if (!outcome) {
            std::cerr << "kegrush-sim score: " << error << '\n';
            return 2;
        }
        outcomes.push_back(*outcome);
    }

    SilentAudio audio;
    HeadlessGame game(audio, 1);
    if (!game.startGame()) {
        std::cerr << "kegrush-sim score: " << game.failure() << '\n';
        return 1;
    }
    AutoPlayer gutter(Strategy::Gutter, 1);
    for (size_t n = 0; n < outcomes.size(); ++n) {
        const ForcedOutcome& outcome = outcomes[n];
        // More tokens than the game has deliveries is an input error, hence status 2. Fewer are
        // accepted, and the sheet of the unfinished game is printed.
        if (game.state().delivery.gameComplete) {
            std::cerr << "kegrush-sim score: delivery " << n + 1 << " ('" << outcome.text
                      << "'): the game is already complete\n";
            return 2;
        }
        // The mask of standing pins is read only after the lane is ready, because the outcome must
        // be worked out against the deck this delivery will meet. The tick limit turns a lane that
        // never gets there into an error instead of an endless loop.
        if (!game.runUntil([&game](const GameState&) { return game.readyForDelivery(); }, 40000)) {
            std::cerr << "kegrush-sim score: the lane never became ready (after " << game.ticks() << " ticks)\n";
            return 1;
        }
        const uint16_t standing = standingPinsMask(game.state());
        std::string error;
        std::optional<uint16_t> knock = pinsToKnock(outcome, standing, error);
        if (!knock) {
            std::cerr << "kegrush-sim score: delivery " << n + 1 << ": " << error << '\n';
            return 2;
        }
        // Kept for the check after the delivery, which compares what the game reports with what
        // was asked for.
        const uint16_t expected = static_cast<uint16_t>(standing & ~*knock);
        // The throw comes from the Gutter strategy and the callback knocks down the chosen pins,
        // so the token and not the ball's path sets the result.
        std::optional<DeliveryReport> report =
            game.playDelivery(gutter.nextThrow(game.state()), [&](GameState& state) { knockPinsDown(state, *knock); });
        if (!report) {
            std::cerr << "kegrush-sim score: " << game.failure() << '\n';
            return 1;
        }
        // A mismatch means the delivery took other pins than the token asked for, and later tokens
        // would then be played against the wrong deck. Stopping here keeps a wrong sheet from
        // being printed.
        if (report->standingMask != expected) {
            std::cerr << "kegrush-sim score: delivery " << n + 1 << " left " << describePins(report->standingMask)
                      << " standing instead of " << describePins(expected) << '\n';
            return 1;
        }
    }
    json result = sheet(game.state());
    result["ballIndex"] = game.state().delivery.ballIndex;
    std::cout << result.dump() << '\n';
    return 0;
}

// Keeps four decimals, so 0.123456 becomes 0.1235. The value is widened before scaling so that the
// arithmetic and the printed number have double precision.
double rounded(float value) { return std::round(static_cast<double>(value) * 10000.0) / 10000.0; }

// The record the game adds to: the file's, or an empty one when there is none yet. A
// file the game would set aside is refused rather than started over.
std::optional<Statistics> readStatisticsFile(const std::string& path)
{
    std::string refusal;
    std::optional<std::vector<uint8_t>> bytes = readFileBytes(path, 1u << 20, &refusal);
    if (!bytes) {
        // No bytes and no refusal text is taken as a file that does not exist yet, so the record
        // starts empty. A refusal text means the file could not be read, and the run stops before
        // anything could replace it.
        if (refusal.empty()) return Statistics{};
        std::cerr << "kegrush-sim game: cannot read the statistics file '" << path << "' (" << refusal << ")\n";
        return std::nullopt;
    }
    StatisticsRead read = readStatistics(*bytes);
    // An empty damage text marks a good read; otherwise it gives the reason used in the message
    // below.
    if (read.damage.empty()) return std::move(read.statistics);
    std::cerr << "kegrush-sim game: '" << path << "' is not a statistics file the game reads (" << read.damage << ")\n";
    return std::nullopt;
}

// The game's own rule adds the finished game to the record (recordFinishedGame, on the
// tick after the last delivery); the file is then written as the game writes it.
int writeStatisticsFile(HeadlessGame& game, const std::string& path)
{
    // Writing before gameRecorded is set would save the record without the game just played. The
    // wait is limited to 1000 ticks.
    if (!game.runUntil([](const GameState& state) { return state.statistics.gameRecorded == 1; }, 1000)) {
        std::cerr << "kegrush-sim game: the finished game never went into the statistics\n";
        return 1;
    }
    if (!writeFileAtomically(path, statisticsBytes(game.state().statistics.record))) {
        std::cerr << "kegrush-sim game: cannot write the statistics file '" << path << "'\n";
        return 1;
    }
    return 0;
}

// The order is load the record, start the game, play until it is complete, print the sheets, then
// save the statistics. Each failure before the end returns 1 and leaves the statistics file as it
// was.
int runGame(uint32_t gameSeed, const std::string& gameStrategy, int playerCount, bool skip, const std::string& statsPath)
{
    // Dereferenced below without a test, so each name allowed by the --strategy check in
    // addGameCommands must be one that strategyNamed knows. Extend both together.
    const std::optional<Strategy> strategy = strategyNamed(gameStrategy);
    SilentAudio audio;
    HeadlessGame game(audio, gameSeed, playerCount);
    game.skipWhenAllowed = skip;
    AutoPlayer player(*strategy, gameSeed);
    if (!statsPath.empty()) {
        std::optional<Statistics> record = readStatisticsFile(statsPath);
        if (!record) return 1;
        // The old record goes into the state before play, so the finished game is added to it and
        // the file later holds both.
        game.state().statistics.record = std::move(*record);
    }
    if (!game.startGame()) {
        std::cerr << "kegrush-sim game: " << game.failure() << '\n';
        return 1;
    }
    int deliveries = 0;
    while (!game.state().delivery.gameComplete) {
        // Ten frames need at most 9 * 2 + 3 = 21 deliveries per player, so two players get 42. The
        // test comes before the throw, so the 42nd is still played and only a 43rd is refused.
        if (deliveries == 21 * playerCount) {
            std::cerr << "kegrush-sim game: " << deliveries << " deliveries and the game is not complete\n";
            return 1;
        }
        const std::optional<DeliveryReport> report = game.playDelivery(player.nextThrow(game.state()));
        if (!report) {
            std::cerr << "kegrush-sim game: delivery " << deliveries + 1 << ": " << game.failure() << '\n';
            return 1;
        }
        ++deliveries;
        // Each delivery is one JSON object on its own line, so output can be read as the game goes
        // on. Players count from 0 in the report and from 1 here.
        std::cout << json{{"delivery", deliveries},
                          {"player", report->player + 1},
                          {"slot", report->slot},
                          {"ballX", rounded(report->ballX)},
                          {"aimX", rounded(report->aimX)},
                          {"power", rounded(report->power)},
                          {"spin", rounded(report->spin)},
                          {"aimAngle", rounded(report->aimAngle)},
                          {"pinsDown", report->pinsDown},
                          {"standing", pinList(report->standingMask)},
                          {"mark", report->mark},
                          {"split", report->split == 1}}
                         .dump()
                  << '\n';
    }
    // The sheet at the top is the first player's, as in a game of one.
    json result = playerSheets(game.state());
    // The array of sheets is copied into the new object before the assignment replaces it. Reading
    // element 0 needs at least one player, which the 1..4 range on --players ensures.
    result = json{{"marks", result[0]["marks"]},
                  {"splitFlags", result[0]["splitFlags"]},
                  {"frameTotals", result[0]["frameTotals"]},
                  {"gameComplete", game.state().delivery.gameComplete},
                  {"players", result}};
    result["deliveries"] = deliveries;
    result["simulatedSeconds"] = game.simulatedSeconds();
    std::cout << result.dump() << '\n';
    // The result is already printed by now, so a failed save shows up as status 1 after complete
    // output.
    return statsPath.empty() ? 0 : writeStatisticsFile(game, statsPath);
}
} // namespace

// CLI11 keeps references to the option fields and writes to them during parsing. They live in a
// shared_ptr, so their addresses stay valid when `commands` is returned, but the caller must keep
// it until parsing is done.
GameCommands addGameCommands(CLI::App& app)
{
    GameCommands commands;
    commands.score = app.add_subcommand(
        "score", "play deliveries with forced outcomes through the real game and print the score sheet");
    commands.score
        ->add_option("tokens", commands.options->scoreTokens,
                     "per delivery: a number n (n more standing pins fall, lowest numbers first) or L and the "
                     "pins left standing, e.g. L7,10")
        ->required();
    commands.game = app.add_subcommand("game", "let an automatic player bowl a whole game with real physics");
    commands.game->add_option("--seed", commands.options->seed, "random seed of the game and of the player")
        ->check(CLI::Range(0u, 4294967295u));
    commands.game->add_option("--strategy", commands.options->strategy, "how the player throws")
        ->check(CLI::IsMember({"random", "straight", "pocket"}));
    commands.game->add_option("--players", commands.options->players, "how many players take turns, 1..4")
        ->check(CLI::Range(1, 4));
    commands.game->add_flag("--skip", commands.options->skip,
                            "skip ahead in every delivery once the ball reaches the pins, as a player may");
    commands.game->add_option("--stats", commands.options->statsPath,
                              "add the finished game to this statistics file (the game's stats.dat), as the game "
                              "does; made when missing");
    return commands;
}

// Call this after parsing, since parsed() is what tells the two subcommands apart. A result of -1
// lets the caller try its other commands.
int runGameCommands(const GameCommands& commands)
{
    if (commands.score->parsed()) return runScore(commands.options->scoreTokens);
    if (commands.game->parsed()) {
        const GameCommandOptions& o = *commands.options;
        return runGame(o.seed, o.strategy, o.players, o.skip, o.statsPath);
    }
    return -1;
}
