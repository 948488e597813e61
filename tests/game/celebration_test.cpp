// What a delivery celebrates, from the sheet it leaves, and the sting that goes with
// it through the real delivery cycle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/sound_ids.h"
#include "flow/forced_game.h"
#include "game/celebration.h"
#include "game/frame_view.h"
#include "game/players.h"
#include "support/recording_audio.h"

namespace {
std::string repeat(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i) all += text + " ";
    return all;
}

// A high-score table whose five rows all hold `total`.
void fillTable(HighScoreTable& table, int16_t total)
{
    for (auto& row : table.highScoreTotals) row.fill(total);
}

TEST(Celebration, EachDeliveryCelebratesWhatTheSheetShows)
{
    const std::string nineOpen = repeat("7 2", 9);
    const struct {
        std::string deliveries;
        int16_t kind;
    } cases[] = {
        {"10", CelebrationStrike},
        {"7 3", CelebrationSpare},
        {"L7,10", CelebrationSplit},
        {"L7,10 2", CelebrationSpare}, // the split converted
        {"L7,10 1", CelebrationNone},
        {"0", CelebrationGutter},
        {"7 0", CelebrationGutter},
        {"7", CelebrationNone},
        {"7 2", CelebrationNone},
        {"10 10", CelebrationStrike},
        {"10 10 10", CelebrationTurkey},
        {"10 10 10 10", CelebrationStrike}, // the fourth in a row is a strike again
        {"10 10 10 10 10 10", CelebrationStrike},
        {"10 7 3 10 10", CelebrationStrike}, // a spare breaks the row
        {"7 3 10 10 10", CelebrationTurkey},
        // The tenth: its first ball, the extra balls after a strike, the spare in it.
        {nineOpen + "10", CelebrationStrike},
        {nineOpen + "10 10", CelebrationStrike},
        {nineOpen + "7 3", CelebrationSpare},
        {nineOpen + "10 0", CelebrationGutter},
        {repeat("7 2", 8) + "10 10 10", CelebrationTurkey}, // across the ninth and into the tenth
    };
    for (const auto& c : cases) {
        const GameState state = recordByHand(c.deliveries);
        ASSERT_EQ(state.delivery.gameComplete, 0) << c.deliveries;
        EXPECT_EQ(celebrationFor(state).kind, c.kind) << c.deliveries;
    }
}

TEST(Celebration, TheGamesLastBallShowsTheFinalTotalAndWhetherItRanks)
{
    const struct {
        std::string deliveries;
        int16_t tableTotal; // every row of the table before the game
        int16_t total;
        int16_t newHighScore;
    } cases[] = {
        {repeat("7 2", 10), 0, 90, 1},
        {repeat("7 2", 10), 90, 90, 1},  // a tie goes above the older row
        {repeat("7 2", 10), 91, 90, 0},
        {repeat("7 2", 9) + "10 10 10", 91, 111, 1}, // a strike in the tenth's extra balls ends it
        {repeat("10", 12), 300, 300, 1},
        {repeat("0", 20), 0, 0, 1},
        {repeat("0", 20), 1, 0, 0},
    };
    for (const auto& c : cases) {
        GameState state = recordByHand(c.deliveries);
        ASSERT_EQ(state.delivery.gameComplete, 1) << c.deliveries;
        fillTable(state.highScores, c.tableTotal);
        const CelebrationState moment = celebrationFor(state);
        EXPECT_EQ(moment.kind, CelebrationGameOver) << c.deliveries;
        EXPECT_EQ(moment.total, c.total) << c.deliveries;
        EXPECT_EQ(moment.newHighScore, c.newHighScore) << c.deliveries;
    }
}

TEST(Celebration, WithSeveralPlayersTheGameOverPanelIsTheWinners)
{
    // The last to bowl finishes on 90; the first finished on 111, which alone ranks.
    GameState state = recordByHand(repeat("7 2", 10));
    state.players.playerCount = 2;
    state.players.currentPlayer = 1;
    state.players.players[0].sheet = recordByHand(repeat("7 2", 9) + "10 10 10").score;
    computeFrameTotals(state);
    ASSERT_EQ(state.delivery.gameComplete, 1);
    fillTable(state.highScores, 100);
    const CelebrationState moment = celebrationFor(state);
    EXPECT_EQ(moment.player, 0);
    EXPECT_EQ(moment.total, 111);
    EXPECT_EQ(moment.newHighScore, 1);

    // Before the last sheet is complete, the bowler's own delivery is celebrated and named.
    GameState midGame = recordByHand("10");
    midGame.players.playerCount = 2;
    midGame.players.currentPlayer = 1;
    midGame.players.players[1].name = "ANN";
    SilentAudio audio;
    beginCelebration(midGame, audio);
    const FrameView view = takeFrameView(midGame);
    EXPECT_EQ(view.celebration.kind, CelebrationStrike);
    EXPECT_EQ(view.celebration.player, "ANN");
}

TEST(Celebration, SparePracticeCelebratesOnlyAMadeSpare)
{
    for (const int16_t lastMade : {int16_t{1}, int16_t{0}}) {
        GameState state = recordByHand("10"); // a sheet in the background is not practice's
        state.practice.active = 1;
        state.practice.lastMade = lastMade;
        EXPECT_EQ(celebrationFor(state).kind, lastMade == 1 ? CelebrationSpare : CelebrationNone);
    }
}

TEST(Celebration, ThePanelShowsForTwoSecondsFromItsStart)
{
    GameState state = recordByHand("10");
    state.tick.tickCount = 1000;
    SilentAudio audio;
    beginCelebration(state, audio);
    const struct {
        int32_t tick;
        int16_t kind;
        float age;
    } frames[] = {
        {1000, CelebrationStrike, 0},
        {1250, CelebrationStrike, 1},
        {1499, CelebrationStrike, 1.996f},
        {1500, CelebrationNone, 0},
        {5000, CelebrationNone, 0},
    };
    for (const auto& f : frames) {
        state.tick.tickCount = f.tick;
        const CelebrationView view = takeFrameView(state).celebration;
        EXPECT_EQ(view.kind, f.kind) << f.tick;
        EXPECT_NEAR(view.ageSeconds, f.age, 1e-3) << f.tick;
        EXPECT_EQ(view.player, "") << "one player is not named";
    }
    // A new game starts its tick count again: the last game's moment does not come back.
    newGame(state);
    EXPECT_EQ(takeFrameView(state).celebration.kind, CelebrationNone);
}

std::vector<int> stingsPlayed(const RecordingAudio& audio)
{
    std::vector<int> stings;
    for (const RecordingAudio::Call& call : audio.calls)
        if (call.op == RecordingAudio::Op::Play && call.index >= SoundFirstSting && call.index <= SoundStingHighScore)
            stings.push_back(call.index);
    return stings;
}

int sting(int16_t kind) { return SoundFirstSting + kind - CelebrationStrike; }

// A perfect game forced through the real cycle: every sting once, at the reaction, and
// the game-over screen plays nothing more while it waits for the click.
TEST(Celebration, EveryMomentOfAGamePlaysItsStingOnceBeforeTheVoiceLine)
{
    RecordingAudio audio;
    HeadlessGame game(audio, 5);
    ASSERT_TRUE(game.startGame()) << game.failure();
    AutoPlayer gutter(Strategy::Gutter, 1);
    std::vector<int> expected;
    for (int ball = 0; ball < 12; ++ball) {
        const size_t before = audio.calls.size();
        const auto report =
            game.playDelivery(gutter.nextThrow(game.state()), [](GameState& s) { knockPinsDown(s, 0x3FF); });
        ASSERT_TRUE(report) << "ball " << ball + 1 << ": " << game.failure();
        // The sting comes before the reaction's voice line.
        int stingAt = -1, voiceAt = -1;
        for (size_t i = before; i < audio.calls.size(); ++i) {
            const RecordingAudio::Call& call = audio.calls[i];
            if (call.op != RecordingAudio::Op::Play) continue;
            if (call.index >= SoundFirstSting && stingAt < 0) stingAt = static_cast<int>(i);
            const bool voiceLine = (call.index >= SoundExcitement0 && call.index < SoundButtonPicked) ||
                                   (call.index >= SoundEndgame0 && call.index < SoundFirstSting);
            if (voiceLine && voiceAt < 0) voiceAt = static_cast<int>(i);
        }
        EXPECT_GE(stingAt, 0) << "ball " << ball + 1;
        EXPECT_GE(voiceAt, 0) << "ball " << ball + 1;
        EXPECT_LT(stingAt, voiceAt) << "ball " << ball + 1;
        expected.push_back(ball == 11 ? SoundStingHighScore : sting(ball == 2 ? CelebrationTurkey : CelebrationStrike));
    }
    game.runUntil([](const GameState&) { return false; }, 3000);
    EXPECT_EQ(stingsPlayed(audio), expected);
}
} // namespace
