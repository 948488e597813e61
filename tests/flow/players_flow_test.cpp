// Hot-seat games through the real delivery cycle: whose turn it is, the racks each
// player gets, the end of the game, the finished sheets in the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/sound_ids.h"
#include "forced_game.h"
#include "game/high_scores.h"
#include "game/pinsetter.h"
#include "game/players.h"
#include "game/shot_replay.h"
#include "support/recording_audio.h"

namespace {
constexpr uint16_t kFullRack = 0x3FF;

// Plays the deliveries in the order they are bowled, whoever bowls them.
std::vector<DeliveryReport> playForced(HeadlessGame& game, const std::string& deliveries)
{
    std::vector<DeliveryReport> reports;
    AutoPlayer gutter(Strategy::Gutter, 1);
    for (const std::string& token : tokensOf(deliveries)) {
        EXPECT_EQ(game.state().delivery.gameComplete, 0) << "delivery " << reports.size() + 1;
        const uint16_t standing = standingPinsMask(game.state());
        const uint16_t knock = static_cast<uint16_t>(standing & ~standingAfter(token, standing));
        const auto report =
            game.playDelivery(gutter.nextThrow(game.state()), [knock](GameState& s) { knockPinsDown(s, knock); });
        if (!report) {
            ADD_FAILURE() << "delivery " << reports.size() + 1 << ": " << game.failure();
            break;
        }
        reports.push_back(*report);
    }
    return reports;
}

std::string repeat(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i) all += text + " ";
    return all;
}

TEST(HotSeat, EachPlayerBowlsAFrameInTurnOnAFreshRack)
{
    SilentAudio audio;
    HeadlessGame game(audio, 3, 3);
    ASSERT_TRUE(game.startGame()) << game.failure();
    // Frame 1: a strike, 7 and 2, 3 and a spare; frame 2 begins with the first again.
    const std::vector<DeliveryReport> reports = playForced(game, "10 7 2 3 7 4");
    ASSERT_EQ(reports.size(), 6u);
    const std::pair<int, int> bowled[] = {{0, 0}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {0, 2}};
    for (size_t d = 0; d < reports.size(); ++d) {
        EXPECT_EQ(reports[d].player, bowled[d].first) << "delivery " << d + 1;
        EXPECT_EQ(reports[d].slot, bowled[d].second) << "delivery " << d + 1;
    }
    // The one pin left standing waits only for the player who left it.
    EXPECT_EQ(reports[1].inPlayWhenReady, reports[1].standingMask);
    for (size_t d : {0u, 2u, 4u}) EXPECT_EQ(reports[d].inPlayWhenReady, kFullRack) << "delivery " << d + 1;

    const GameState& state = game.state();
    EXPECT_EQ(state.players.currentPlayer, 0);
    EXPECT_EQ(state.score.marks[0], 10);
    EXPECT_EQ(state.score.marks[2], 4);
    EXPECT_EQ(state.delivery.ballIndex, 3);
    EXPECT_EQ(playerSheet(state, 1).marks[1], 2);
    EXPECT_EQ(playerSheet(state, 1).frameTotals[0], 9);
    EXPECT_EQ(playerSheet(state, 2).marks[1], 11);
    EXPECT_EQ(playerSheet(state, 2).frameTotals[0], -1); // the spare waits for the next ball
    EXPECT_EQ(state.players.players[1].ballIndex, 2);
}

// The tenth frame gives a player the balls it earns; the turn passes after the last
// of them, and only the last player's last ball ends the game, its pins left standing.
TEST(HotSeat, TheTenthFrameEndsEachPlayersGameAndTheLastEndsTheGame)
{
    SilentAudio audio;
    HeadlessGame game(audio, 4, 2);
    ASSERT_TRUE(game.startGame()) << game.failure();
    playForced(game, repeat("0 0", 18));
    const std::vector<DeliveryReport> tenth = playForced(game, "10 10 7 4 0");
    ASSERT_EQ(tenth.size(), 5u);
    const std::pair<int, int> bowled[] = {{0, 18}, {0, 19}, {0, 20}, {1, 18}, {1, 19}};
    for (size_t d = 0; d < tenth.size(); ++d) {
        EXPECT_EQ(tenth[d].player, bowled[d].first) << "tenth-frame ball " << d + 1;
        EXPECT_EQ(tenth[d].slot, bowled[d].second) << "tenth-frame ball " << d + 1;
    }
    EXPECT_EQ(tenth[2].inPlayWhenReady, kFullRack) << "the next player's rack after the first one's game";
    EXPECT_EQ(tenth[3].inPlayWhenReady, tenth[3].standingMask);
    EXPECT_FALSE(tenth[4].readyAgain);
    EXPECT_FALSE(tenth[4].fullClear) << "the game's last pins stay, as in a game of one";

    const GameState& state = game.state();
    EXPECT_EQ(state.delivery.gameComplete, 1);
    EXPECT_EQ(playerSheet(state, 0).frameTotals[9], 27);
    EXPECT_EQ(playerSheet(state, 1).frameTotals[9], 4);
    EXPECT_EQ(playerSheet(state, 1).marks[19], 12);
}

// A perfect game beside one of gutters: each player hears the line for their own final
// total, and the game-over click ranks both sheets.
TEST(HotSeat, APerfectGameBesideAGutterGame)
{
    RecordingAudio audio;
    HeadlessGame game(audio, 5, 2);
    GameState& state = game.state();
    state.highScores = defaultHighScores();
    state.players.players[0].name = "ACE";
    ASSERT_TRUE(game.startGame()) << game.failure();
    playForced(game, repeat("10 0 0", 9) + "10 10 10");
    EXPECT_EQ(state.delivery.gameComplete, 0) << "the second player's tenth is still to come";
    auto endgameLines = [&audio] {
        std::vector<int> lines;
        for (const RecordingAudio::Call& call : audio.calls)
            if (call.op == RecordingAudio::Op::Play && call.index >= SoundEndgame0 && call.index <= SoundEndgame0 + 3)
                lines.push_back(call.index - SoundEndgame0);
        return lines;
    };
    EXPECT_EQ(endgameLines(), std::vector<int>{3}) << "300 and more";
    playForced(game, "0 0");
    ASSERT_EQ(state.delivery.gameComplete, 1);
    EXPECT_EQ(endgameLines(), (std::vector<int>{3, 0})) << "below 100";

    EXPECT_EQ(playerSheet(state, 0).frameTotals[9], 300);
    EXPECT_EQ(playerSheet(state, 1).frameTotals[9], 0);
    EXPECT_EQ(playerSheet(state, 1).marks[17], 12);
    EXPECT_EQ(orderOfFinish(std::vector<int16_t>{playerSheet(state, 0).frameTotals[9],
                                                 playerSheet(state, 1).frameTotals[9]}),
              (std::vector<int>{0, 1}));

    game.click();
    game.tick();
    EXPECT_EQ(state.screen.newHighScoreIndex, 0);
    EXPECT_EQ(state.highScores.highScoreTotals[0][9], 300);
    EXPECT_EQ(state.highScores.names[0], "ACE");
    EXPECT_EQ(state.highScores.highScoreTotals[1][9], 50) << "the gutter game is below the whole table";
}

// A replay puts its record's sheet on the scoreboard as the bowler's. One started in
// the sweep after the ball that ends a turn brings back the lane as it was prepared:
// the same bowler, that ball still to bowl. Once the turn has passed, the last
// player's records are gone, so R and T ask for nothing.
TEST(HotSeat, ReplaysStayWithinATurn)
{
    SilentAudio audio;
    HeadlessGame game(audio, 6, 2);
    GameState& state = game.state();
    ASSERT_TRUE(game.startGame()) << game.failure();
    playForced(game, "3");
    AutoPlayer gutter(Strategy::Gutter, 1);
    const uint16_t pins4To7 = 0x78;
    ASSERT_TRUE(game.throwBall(gutter.nextThrow(state), [&](GameState& s) { knockPinsDown(s, pins4To7); }))
        << game.failure();
    ASSERT_TRUE(game.runUntil(
        [](const GameState& s) { return s.delivery.settleCounter > kFullClearCycle && s.delivery.sweepStep >= 4; },
        40000));
    game.setKey('R', true);
    game.tick();
    game.setKey('R', false);
    game.tick();
    ASSERT_EQ(state.shots.replayBackupHeld, 1);
    ASSERT_TRUE(game.runUntil([&game](const GameState&) { return game.readyForDelivery(); }, 40000));
    EXPECT_EQ(state.players.currentPlayer, 0);
    EXPECT_EQ(state.delivery.ballIndex, 1);
    EXPECT_EQ(state.score.marks[1], -1);

    playForced(game, "4");
    EXPECT_EQ(playerSheet(state, 0).frameTotals[0], 7);
    ASSERT_EQ(state.players.currentPlayer, 1);
    replayPinsShot(state);
    replayThrowShot(state);
    EXPECT_EQ(state.shots.replayRequest, NoReplay);
}

// Each player's ball design goes on the ball models when their turn begins.
TEST(HotSeat, TheNextPlayersBallComesWithTheTurn)
{
    SilentAudio audio;
    HeadlessGame game(audio, 7, 2);
    Assets& assets = game.assets();
    assets.ballCount = 2;
    assets.ballTextureNames[0] = "ball0000.bmp";
    assets.ballTextureNames[1] = "ball0001.bmp";
    assets.ballModel.materials.resize(1);
    assets.ballModel.materials[0].textureFilename = "ball0000.bmp";
    game.state().players.players[1].ballChoice = 1;
    ASSERT_TRUE(game.startGame()) << game.failure();
    EXPECT_EQ(assets.ballModel.materials[0].textureFilename, "ball0000.bmp");
    playForced(game, "10");
    EXPECT_EQ(assets.ballModel.materials[0].textureFilename, "ball0001.bmp");
    EXPECT_EQ(game.state().screen.ballTextureShown, 1);
    playForced(game, "10");
    EXPECT_EQ(assets.ballModel.materials[0].textureFilename, "ball0000.bmp");
}
} // namespace
