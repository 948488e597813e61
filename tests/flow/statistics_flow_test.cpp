// The finished game in the per-name figures, through the real delivery cycle: each
// player once, with the gutter balls the lane reported rather than the sheet's guess.
#include <gtest/gtest.h>

#include "forced_game.h"
#include "game/game_statistics.h"
#include "game/players.h"
#include "game/statistics.h"
#include "support/recording_audio.h"

namespace {
// ACE rolls strikes down the middle. BOB's every ball goes into the gutter; his second
// ball of each frame is given nine pins by hand, so his sheet reads "- 9" and only the
// lane can tell that the 9 was a gutter ball too.
void playAceBesideBob(HeadlessGame& game)
{
    AutoPlayer straight(Strategy::Straight, 1);
    AutoPlayer gutter(Strategy::Gutter, 1);
    GameState& state = game.state();
    for (int delivery = 0; delivery < 32 && state.delivery.gameComplete == 0; ++delivery) {
        const bool ace = state.players.currentPlayer == 0;
        const bool secondBall = !ace && state.delivery.ballIndex % 2 == 1;
        const uint16_t knock = ace ? standingPinsMask(state) : secondBall ? uint16_t{0x1FF} : uint16_t{0};
        const ThrowPlan plan = ace ? straight.nextThrow(state) : gutter.nextThrow(state);
        ASSERT_TRUE(game.playDelivery(plan, [knock](GameState& s) { knockPinsDown(s, knock); }))
            << "delivery " << delivery + 1 << ": " << game.failure();
    }
}

TEST(GameStatistics, AFinishedTwoPlayerGameCountsOnceForEachNameWithTheLanesGutterBalls)
{
    RecordingAudio audio;
    HeadlessGame game(audio, 7, 2);
    GameState& state = game.state();
    state.players.players[0].name = "ACE";
    state.players.players[1].name = "BOB";
    ASSERT_TRUE(game.startGame()) << game.failure();
    playAceBesideBob(game);
    ASSERT_EQ(state.delivery.gameComplete, 1);
    ASSERT_EQ(playerSheet(state, 0).frameTotals[9], 300);
    ASSERT_EQ(playerSheet(state, 1).frameTotals[9], 90);

    // Later ticks, the game-over click and the way back to the title add nothing more.
    for (int i = 0; i < 50; ++i) game.tick();
    game.click();
    ASSERT_TRUE(game.runUntil([](const GameState& s) { return s.delivery.onTitle == 1; }, 20000));
    for (int i = 0; i < 50; ++i) game.tick();

    const Statistics& record = state.statistics.record;
    ASSERT_EQ(record.players.size(), 2u);
    const PlayerStatistics* ace = findPlayer(record, "ACE");
    const PlayerStatistics* bob = findPlayer(record, "BOB");
    ASSERT_TRUE(ace && bob);
    EXPECT_EQ(ace->games, 1);
    EXPECT_EQ(ace->highGame, 300);
    EXPECT_EQ(ace->strikes, 12);
    EXPECT_EQ(ace->gutterBalls, 0);
    EXPECT_EQ(bob->games, 1);
    EXPECT_EQ(bob->recentTotals, std::vector<int16_t>{90});
    EXPECT_EQ(bob->gutterBalls, 20) << "the sheet alone would say 10";
    EXPECT_EQ(state.statistics.unsaved, 1);
}

// A shot replayed is not bowled: its gutter ball must not reach the game's flags.
TEST(GameStatistics, AGutterBallInAReplayIsNotNoted)
{
    GameState state;
    state.delivery.ballIndex = 4;
    state.shots.replayBackupHeld = 1;
    noteGutterBall(state);
    EXPECT_FALSE(state.statistics.gutters[0].inGutter[4]);
    state.shots.replayBackupHeld = 0;
    noteGutterBall(state);
    EXPECT_TRUE(state.statistics.gutters[0].inGutter[4]);
}
} // namespace
