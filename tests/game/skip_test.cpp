// Skipping ahead: when the game allows it, what it takes for a skip, when a skip ends,
// and that a game played with skips is the game played without them.
#include <gtest/gtest.h>

#include "audio/audio.h"
#include "game/flow.h"
#include "game/skip.h"
#include "headless/headless_game.h"

#include <functional>
#include <string>
#include <vector>

namespace {
constexpr int kCycleTicks = 40000;

class Skip : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.startGame()) << game.failure();
        ASSERT_TRUE(game.throwBall({10, 8, 1, 20})) << game.failure();
    }
    GameState& state() { return game.state(); }
    void runUntil(const std::function<bool(const GameState&)>& condition)
    {
        ASSERT_TRUE(game.runUntil(condition, kCycleTicks)) << game.failure();
    }
    SilentAudio audio;
    HeadlessGame game{audio, 5};
};

bool ballAtShotLine(const GameState& s) { return s.delivery.pinShotTaken != 0; }
bool reactionStarted(const GameState& s) { return s.delivery.reactionState != ReactionNone; }

TEST_F(Skip, IsAllowedInOneStretchFromTheBallAtThePinsUntilTheLaneIsReady)
{
    // The throw is committed and the ball rolls: not yet.
    int ticksBefore = 0;
    while (!ballAtShotLine(state())) {
        ASSERT_FALSE(skipAllowed(state())) << "tick " << ticksBefore;
        game.tick();
        ASSERT_LT(++ticksBefore, kCycleTicks);
    }
    int ticksIn = 0;
    while (!game.readyForDelivery()) {
        ASSERT_TRUE(skipAllowed(state())) << "tick " << ticksIn << " of the window";
        game.tick();
        ASSERT_LT(++ticksIn, kCycleTicks);
    }
    EXPECT_FALSE(skipAllowed(state()));
    EXPECT_GT(ticksIn, 2000); // settling, sweep, setter, return, camera, reaction
}

TEST_F(Skip, ClickSpaceOrSkipButtonInTheWindowBecomeASkipTheGameNeverSees)
{
    runUntil(ballAtShotLine);
    struct Case {
        std::string name;
        std::function<void(InputState&)> press;
    };
    const std::vector<Case> cases = {
        {"click", [](InputState& in) { pressMouseButton(in, MouseButton::Left); }},
        {"Space held", [](InputState& in) { setKey(in, VkSpace, true); }},
        {"Space tapped", [](InputState& in) { setKey(in, VkSpace, true), setKey(in, VkSpace, false); }},
        {"skip button", [](InputState& in) { in.skipButtonPresses = 1; }},
    };
    for (const Case& c : cases) {
        GameState s = state();
        c.press(s.input);
        ASSERT_TRUE(takeSkipInput(s)) << c.name;
        EXPECT_TRUE(skipRunning(s)) << c.name;
        EXPECT_EQ(s.input.leftButtonClicked, 0) << c.name;
        // Space is the next-tune key: the game's own edge test must not fire for it.
        uint8_t latch = s.controls.keyLatches[VkSpace];
        EXPECT_FALSE(keyPressed(s.input, VkSpace, latch)) << c.name;
        EXPECT_EQ(s.input.skipButtonPresses, 0) << c.name;
    }
}

TEST_F(Skip, OutsideTheWindowAClickStaysTheGamesOwn)
{
    ASSERT_FALSE(skipAllowed(state())); // the ball is on its way
    game.click();
    state().input.skipButtonPresses = 1;
    EXPECT_FALSE(takeSkipInput(state()));
    EXPECT_EQ(state().input.leftButtonClicked, 1);
    // The skip button has no other use: pressed too early it is not kept for later.
    runUntil(ballAtShotLine);
    EXPECT_FALSE(takeSkipInput(state()));

    runUntil([this](const GameState&) { return game.readyForDelivery(); });
    game.click();
    EXPECT_FALSE(takeSkipInput(state()));
    game.tick();
    EXPECT_EQ(state().delivery.fetchStarted, 1); // the get-ball click
    EXPECT_EQ(state().skip.requested, 0);
}

TEST_F(Skip, ASkipBeforeTheReactionEndsWhenItStartsOneDuringItRunsToTheReadyLane)
{
    runUntil(ballAtShotLine);
    ASSERT_TRUE(game.clickToSkip());
    runUntil([](const GameState& s) { return !skipRunning(s); });
    EXPECT_TRUE(reactionStarted(state()));
    EXPECT_EQ(state().skip.requested, 0);
    EXPECT_TRUE(skipAllowed(state()));

    ASSERT_TRUE(game.clickToSkip());
    // A second click while it runs is swallowed too, and changes nothing.
    EXPECT_TRUE(game.clickToSkip());
    while (!game.readyForDelivery()) {
        ASSERT_TRUE(skipRunning(state()));
        game.tick();
    }
    EXPECT_EQ(state().skip.requested, 0);
    EXPECT_EQ(state().delivery.fetchStarted, 0); // no click leaked into the next delivery
}

struct PlayedGame {
    std::string sheet;
    int64_t ticks = 0;
    int skips = 0;
    bool gameOverClickWorks = false;
};

std::string sheetOf(const GameState& s)
{
    std::string text;
    for (int16_t mark : s.score.marks) text += std::to_string(mark) + ",";
    for (int16_t total : s.score.frameTotals) text += std::to_string(total) + ",";
    for (int16_t split : s.score.splitFlags) text += std::to_string(split) + ",";
    return text + std::to_string(s.random.randomSeed);
}

PlayedGame playWholeGame(uint32_t seed, Strategy strategy, bool skip)
{
    SilentAudio audio;
    HeadlessGame game(audio, seed);
    game.skipWhenAllowed = skip;
    AutoPlayer player(strategy, seed);
    PlayedGame played;
    if (!game.startGame()) return played;
    for (int d = 0; d < 21 && !game.state().delivery.gameComplete; ++d) {
        if (!game.playDelivery(player.nextThrow(game.state()))) return played;
        played.sheet += std::to_string(game.state().delivery.ballIndex) + ":" + sheetOf(game.state()) + "\n";
    }
    played.ticks = game.ticks();
    played.skips = game.skipsTaken();
    // Once the last delivery is recorded a click ends the game: no skip takes it.
    game.click();
    played.gameOverClickWorks = !takeSkipInput(game.state());
    game.tick();
    played.gameOverClickWorks = played.gameOverClickWorks && game.state().screen.finishedGameRanked == 1;
    return played;
}

TEST(SkipWholeGame, WithASkipAtEveryChanceTheGameIsTheSameTickForTick)
{
    for (Strategy strategy : {Strategy::Pocket, Strategy::Random}) {
        const PlayedGame plain = playWholeGame(11, strategy, false);
        const PlayedGame skipped = playWholeGame(11, strategy, true);
        ASSERT_FALSE(plain.sheet.empty());
        EXPECT_EQ(skipped.sheet, plain.sheet);
        EXPECT_EQ(skipped.ticks, plain.ticks);
        EXPECT_EQ(plain.skips, 0);
        // Every delivery but the last is skipped twice: before and during its reaction.
        EXPECT_GE(skipped.skips, 20);
        EXPECT_TRUE(plain.gameOverClickWorks);
        EXPECT_TRUE(skipped.gameOverClickWorks);
    }
}
} // namespace
