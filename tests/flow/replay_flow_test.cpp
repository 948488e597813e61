// The shot keys and the game-over screen through the real tick: what a replay puts
// back, which clicks a replay takes, and how a finished game enters the table.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "game/pinsetter.h"
#include "game/scoring.h"
#include "headless/headless_game.h"
#include "support/recording_audio.h"
#include "support/temp_folder.h"

namespace {
namespace fs = std::filesystem;

// One bit for each of the ten pins: 0x3FF is 1023, the ten low bits set.
constexpr uint16_t kWholeRack = 0x3FF;
// The tests rely on this throw knocking pins down: one of them asserts that the rack is no longer
// whole after it.
const ThrowPlan kPocketThrow{10, 8, 1, 20};

class ReplayFlow : public testing::Test {
protected:
    void SetUp() override
    {
        // The working directory belongs to the whole process, so the old one is kept for TearDown
        // to put back; later tests would otherwise run in this test's folder.
        previous = fs::current_path();
        fs::current_path(folder.path()); // the shot keys' file
        // A known table lets finalTotals be compared with exact numbers: a 300 game entered on top
        // of it gives 300, 50, 40, 30, 20.
        state().highScores = defaultHighScores();
        ASSERT_TRUE(game.startGame()) << game.failure();
    }
    void TearDown() override { fs::current_path(previous); }

    GameState& state() { return game.state(); }
    // Holds the key for one tick and leaves it released for another, so a second press of the same
    // key counts as a new one. The game has moved on two ticks when this returns.
    void press(uint8_t key)
    {
        game.setKey(key, true);
        game.tick();
        game.setKey(key, false);
        game.tick();
    }
    void clickAndTick()
    {
        game.click();
        game.tick();
    }
    // The limit turns a condition that never comes true into a false result instead of an endless
    // loop, so callers assert what it returns.
    bool runUntil(const std::function<bool(const GameState&)>& condition)
    {
        return game.runUntil(condition, 40000);
    }
    std::optional<DeliveryReport> gutterBall() { return game.playDelivery(gutter.nextThrow(state())); }
    // A strike without a roll to the pins: the rack goes into the pit just before the
    // release and the ball rolls down the gutter.
    std::optional<DeliveryReport> forcedStrike()
    {
        return game.playDelivery(gutter.nextThrow(state()), [](GameState& s) { knockPinsDown(s, kWholeRack); });
    }
    bool backOnTheTitle()
    {
        // onTitle already turns 1 while the title is still fading in, so the fade has to be waited
        // for as well.
        return runUntil([](const GameState& s) { return s.delivery.onTitle == 1 && s.tick.fadeAlpha == 0; });
    }
    std::array<int16_t, 5> finalTotals() const
    {
        std::array<int16_t, 5> totals{};
        // Column 9 holds the running total of the tenth frame, which is the final score of the
        // game.
        for (int e = 0; e < 5; ++e) totals[e] = game.state().highScores.highScoreTotals[e][9];
        return totals;
    }

    TempFolder folder;
    fs::path previous;
    RecordingAudio audio;
    // Must stay declared below audio: members are built in this order and destroyed in reverse, so
    // the audio is there before the game and outlives it.
    HeadlessGame game{audio, 3};
    AutoPlayer gutter{Strategy::Gutter, 1};
};

// What the lane is prepared with at a game's first delivery: the empty sheet and the
// whole rack.
void expectFirstDeliveryOfAGame(const GameState& s, const std::string& when)
{
    EXPECT_EQ(s.delivery.ballIndex, 0) << when;
    EXPECT_EQ(s.score.marks, (ScoreSheet{}.marks)) << when;
    EXPECT_EQ(inPlayMask(s), kWholeRack) << when;
}

TEST_F(ReplayFlow, AReplayLeftWithEscapeStaysBehindWithItsGame)
{
    ASSERT_TRUE(game.playDelivery(kPocketThrow)) << game.failure();
    press('R');
    // Without a held backup the rest of the test would prove nothing, because Escape would have no
    // saved game to leave behind.
    ASSERT_EQ(state().shots.replayBackupHeld, 1);
    game.setKey(VkEscape, true);
    game.tick();
    game.setKey(VkEscape, false);
    ASSERT_TRUE(backOnTheTitle());
    ASSERT_TRUE(game.startGame()) << game.failure();

    // The slots must count from 0 again. Had the abandoned game come back, its first delivery
    // would already be on the sheet.
    for (int slot = 0; slot < 2; ++slot) {
        const std::optional<DeliveryReport> report = gutterBall();
        ASSERT_TRUE(report) << game.failure();
        EXPECT_EQ(report->slot, slot);
    }
    EXPECT_EQ(state().score.marks[0], 0);
    // 12 is the code of a second ball that adds no pins; a first ball without pins is written as
    // 0.
    EXPECT_EQ(state().score.marks[1], 12);
    EXPECT_EQ(state().score.frameTotals[0], 0);
}

// A shot key served while the pins of a delivery fall: the replay runs, and then the
// game is back as its lane was prepared, that delivery still to bowl.
TEST_F(ReplayFlow, AReplayDuringADeliveryComesBackToTheLaneAsItWasPrepared)
{
    struct Case {
        std::string what;
        uint8_t key;
        std::function<bool(const GameState&)> moment;
    };
    const Case cases[] = {
        {"R after the back-wall hit", 'R', [](const GameState& s) { return s.delivery.settleCounter == 600; }},
        {"R during the sweep", 'R',
         [](const GameState& s) { return s.delivery.settleCounter > kKeepStandingCycle && s.delivery.sweepStep >= 4; }},
        {"T after the back-wall hit", 'T', [](const GameState& s) { return s.delivery.settleCounter == 600; }},
    };
    for (const Case& c : cases) {
        // throwBall only sets the delivery going, so the key can be pressed in the middle of it;
        // playDelivery would return with the delivery finished.
        ASSERT_TRUE(game.throwBall(kPocketThrow)) << game.failure();
        ASSERT_TRUE(runUntil(c.moment)) << c.what;
        // Some pins must be gone before the key is pressed, or the whole rack found after the
        // replay would not show that anything was put back.
        ASSERT_NE(inPlayMask(state()), kWholeRack) << c.what << ": pins have gone into the pit";
        press(c.key);
        ASSERT_EQ(state().shots.replayBackupHeld, 1) << c.what;
        ASSERT_TRUE(runUntil([this](const GameState&) { return game.readyForDelivery(); })) << c.what;
        expectFirstDeliveryOfAGame(state(), c.what);

        // Slot 0 and mark 0 show that the interrupted delivery was never recorded: this ball takes
        // its place on the sheet.
        const std::optional<DeliveryReport> again = gutterBall();
        ASSERT_TRUE(again) << c.what << ": " << game.failure();
        EXPECT_EQ(again->slot, 0) << c.what;
        EXPECT_EQ(again->mark, 0) << c.what << ": a gutter ball at a whole rack";
        state().tick.fadeOutRequested = 1; // a new game for the next case
        ASSERT_TRUE(backOnTheTitle());
        ASSERT_TRUE(game.startGame()) << game.failure();
    }
}

TEST_F(ReplayFlow, RWithoutAPinsRecordLeavesTheThrowToThePlayer)
{
    ASSERT_TRUE(runUntil([this](const GameState&) { return game.readyForDelivery(); }));
    clickAndTick();
    ASSERT_TRUE(runUntil([](const GameState& s) { return s.delivery.fetchingBall == 0; }));
    ASSERT_EQ(state().replay.shotAtPins.valid, 0) << "the game's first delivery";
    press('R');
    EXPECT_EQ(state().delivery.ballPhysicsOn, 0);
    // Three clicks take throwPhase from 0 to 3 and the fourth throws, the same count as in a game
    // where R was never pressed.
    for (int i = 0; i < 4; ++i) {
        clickAndTick();
        game.tick();
    }
    EXPECT_EQ(state().throwing.throwStarted, 1) << "the spin click throws";
}

TEST_F(ReplayFlow, ClicksWhileAReplayedBallRollsAreDropped)
{
    const std::optional<DeliveryReport> original = game.playDelivery(kPocketThrow);
    ASSERT_TRUE(original) << game.failure();
    ASSERT_TRUE(runUntil([this](const GameState&) { return game.readyForDelivery(); }));
    press('R');
    // The ball is already rolling after the two ticks of the press, so a replay goes through
    // neither the fetch nor the approach.
    ASSERT_EQ(state().lane.ball.ballReleased, 1);
    for (int i = 0; i < 5; ++i) {
        clickAndTick();
        EXPECT_EQ(state().throwing.throwPhase, 0);
    }
    ASSERT_TRUE(runUntil([](const GameState& s) { return s.delivery.settleCounter >= kKeepStandingCycle; }));
    // The masks are compared for equality, so the replay has to repeat the delivery pin for pin
    // and not just knock down the same number.
    EXPECT_EQ(standingPinsMask(state()), original->standingMask) << "the replay ends as the delivery did";
}

// A perfect game of forced strikes, its first frame's shot kept in "saveshot.000",
// waiting on the game-over screen for the click.
class GameOver : public ReplayFlow {
protected:
    void SetUp() override
    {
        // The base must run first: it enters the temporary folder, where the saved shot is looked
        // for below, and starts the game.
        ReplayFlow::SetUp();
        // A perfect game takes 12 deliveries: nine strikes in the first nine frames and three in
        // the tenth.
        for (int n = 0; n < 12; ++n) {
            ASSERT_TRUE(forcedStrike()) << game.failure();
            if (n == 0) press('S');
        }
        ASSERT_EQ(state().delivery.gameComplete, 1);
        ASSERT_EQ(state().score.frameTotals[9], 300);
        ASSERT_TRUE(fs::exists(folder / "saveshot.000"));
        // Copied before a test presses a replay key, so that the sheet that comes back can be
        // compared with the one that was finished.
        finished = state().score;
    }

    ScoreSheet finished;
};

TEST_F(GameOver, ADoubleClickEntersTheGameOnce)
{
    clickAndTick();
    game.tick();
    clickAndTick(); // during the fade to the title
    ASSERT_TRUE(backOnTheTitle());
    // A game entered twice would show 300 in the first two rows. The extra parentheses keep the
    // commas from splitting the macro's arguments.
    EXPECT_EQ(finalTotals(), (std::array<int16_t, 5>{300, 50, 40, 30, 20}));
    EXPECT_EQ(state().screen.newHighScoreIndex, 0);
}

TEST_F(GameOver, RReplaysTheLastShotAndTheNextGameStartsFresh)
{
    press('R');
    // The finished delivery has left the counter at its end value, so the drop below it must be
    // seen first; otherwise the next wait would succeed at once, before the replay had run.
    ASSERT_TRUE(runUntil([](const GameState& s) { return s.delivery.settleCounter < kCycleFinished; }));
    ASSERT_TRUE(runUntil([](const GameState& s) { return s.delivery.settleCounter >= kCycleFinished; }));
    EXPECT_EQ(state().delivery.gameComplete, 1) << "the replayed last delivery ends the game again";
    clickAndTick();
    ASSERT_TRUE(backOnTheTitle());

    ASSERT_TRUE(game.startGame()) << game.failure();
    // The first two gutter balls fill frame 0 and the third opens frame 1 in slot 2, so nothing of
    // the twelve strikes is left.
    for (int slot = 0; slot < 3; ++slot) {
        const std::optional<DeliveryReport> report = gutterBall();
        ASSERT_TRUE(report) << game.failure();
        EXPECT_EQ(report->slot, slot);
    }
    EXPECT_EQ(state().score.marks[0], 0);
    EXPECT_EQ(state().score.marks[1], 12);
}

TEST_F(GameOver, LOfAFirstFrameShotComesBackToTheFinishedGame)
{
    press('L');
    ASSERT_EQ(state().shots.replayBackupHeld, 1);
    // The backup is given up when the finished game is back, which makes this the moment to
    // compare the sheets.
    ASSERT_TRUE(runUntil([](const GameState& s) { return s.shots.replayBackupHeld == 0; }));
    EXPECT_EQ(state().delivery.gameComplete, 1);
    EXPECT_EQ(state().score.marks, finished.marks);
    EXPECT_EQ(state().score.frameTotals, finished.frameTotals);
    // The click must still enter 300: the score that counts is that of the restored game and not
    // that of the loaded shot.
    clickAndTick();
    ASSERT_TRUE(backOnTheTitle());
    EXPECT_EQ(finalTotals(), (std::array<int16_t, 5>{300, 50, 40, 30, 20}));
}
} // namespace
