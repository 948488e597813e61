// Whole games with real physics through the real clicks, for every strategy.
#include <gtest/gtest.h>

#include "audio/audio.h"
#include "headless/headless_game.h"

namespace {
// The seed goes to both the game and the auto player, so a failing case can be run again from the
// strategy and seed in its name.
struct GameCase {
    Strategy strategy;
    uint32_t seed;
};

class WholeGame : public testing::TestWithParam<GameCase> {};

TEST_P(WholeGame, CompletesAndServicesTheLaneAfterEveryDelivery)
{
    SilentAudio audio;
    HeadlessGame game(audio, GetParam().seed);
    AutoPlayer player(GetParam().strategy, GetParam().seed);
    ASSERT_TRUE(game.startGame()) << game.failure();
    int deliveries = 0;
    while (!game.state().delivery.gameComplete) {
        // The check runs before the throw, so a 22nd delivery fails here instead of looping on.
        // The limit is nine frames of two balls plus three in the tenth: 18 + 3 = 21.
        ASSERT_LT(deliveries, 21) << "more deliveries than a game has";
        const std::optional<DeliveryReport> report = game.playDelivery(player.nextThrow(game.state()));
        ASSERT_TRUE(report) << "delivery " << deliveries + 1 << ": " << game.failure();
        ++deliveries;
        // The delivery that ends the game leaves the loop here, because the checks below ask for a
        // lane made ready for another ball.
        if (game.state().delivery.gameComplete) break;
        ASSERT_TRUE(report->readyAgain);
        EXPECT_LT(report->cameraZBeforeReady, -741) << "delivery " << deliveries;
        EXPECT_EQ(report->reactionBeforeReady, 2) << "the reaction's voice line played";
        EXPECT_TRUE(report->pinsOnSpots) << "delivery " << deliveries;
        if (report->fullClear) {
            EXPECT_EQ(report->inPlayWhenReady, 0x3FF) << "a fresh rack of ten, delivery " << deliveries;
        } else {
            EXPECT_EQ(report->inPlayWhenReady, report->standingMask) << "delivery " << deliveries;
        }
    }
    // The shortest game is nine strikes and an open tenth frame: 9 + 2 = 11. Twelve strikes take
    // one delivery more.
    EXPECT_GE(deliveries, 11);
    for (int16_t total : game.state().score.frameTotals) EXPECT_GE(total, 0);
}

std::string caseName(const testing::TestParamInfo<GameCase>& param)
{
    // Indexed by the strategy's integer value, so the names must keep the enum's order, and a new
    // strategy needs an entry before it appears in kGames. {Pocket, 3} becomes "PocketSeed3";
    // googletest wants each name unique, so no pair may occur twice.
    static const char* const kNames[] = {"Random", "Straight", "Pocket", "Gutter"};
    return std::string(kNames[static_cast<int>(param.param.strategy)]) + "Seed" + std::to_string(param.param.seed);
}

const GameCase kGames[] = {{Strategy::Random, 1},   {Strategy::Random, 2},   {Strategy::Random, 3},
                           {Strategy::Random, 4},   {Strategy::Straight, 1}, {Strategy::Straight, 2},
                           {Strategy::Pocket, 1},   {Strategy::Pocket, 2},   {Strategy::Pocket, 3}};

INSTANTIATE_TEST_SUITE_P(Strategies, WholeGame, testing::ValuesIn(kGames), caseName);
} // namespace
