// The title menus as the player uses them: the renderer's hover test once per frame,
// then one tick of the game logic, with clicks and Escape given between frames.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/sound_ids.h"
#include "game/assets.h"
#include "game/flow.h"
#include "game/frame_view.h"
#include "game/input.h"
#include "game/game_state.h"
#include "game/menus.h"
#include "game/practice.h"
#include "game/scoring.h"
#include "game/stats_page.h"
#include "game/tick.h"
#include "support/recording_audio.h"

namespace {
using Op = RecordingAudio::Op;
constexpr SoundHandle kTitleMusic = 7;

class TitleScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        assets.ballCount = 3;
        state.music.titleMusic = kTitleMusic;
        enterTitle(state);
        state.tick.fadeAlpha = 0;
        state.tick.fadingIn = 0;
    }

    void frame()
    {
        updateHover(state, audio);
        simulationTick(state, assets, audio);
    }
    // Frames until done() holds; the number run, or -1 when it never did.
    int runUntil(const std::function<bool()>& done, int limit = 5000)
    {
        for (int n = 0; n < limit; ++n) {
            if (done()) return n;
            frame();
        }
        return done() ? limit : -1;
    }
    void pointAt(float x, float y)
    {
        state.controls.cursorX = x;
        state.controls.cursorY = y;
    }
    void pointInside(const MenuButton& button) { pointAt(button.x + 1.6f, button.y - 1.6f); }
    void pointAtMain(int i)
    {
        const ButtonPosition at = mainButtonPosition(state.title.menuArc[i]);
        pointAt(at.x + 1.6f, at.y - 1.6f);
    }
    void pointAway() { pointAt(-13, -9); }
    void click()
    {
        state.input.leftButtonClicked = 1;
        frame();
    }
    void clickMain(int i)
    {
        pointAtMain(i);
        click();
    }
    void clickButton(const MenuButton& button)
    {
        pointInside(button);
        click();
    }
    void pressEscape()
    {
        state.input.keys[VkEscape] = 1;
        frame();
        state.input.keys[VkEscape] = 0;
        frame();
    }
    bool mainMenuIn() const { return state.title.menuArc == kMenuArcShown; }
    bool noPageOpen() const
    {
        return !state.screen.ballPageOpen && !state.screen.highScoresOpen && !state.screen.optionsOpen;
    }
    bool pageIdle() const { return state.screen.pageSlide == kPageIdle && state.screen.optionsSlide == kPageIdle; }
    // From the idle main menu to the idle page of main button i (not Quit).
    void openPage(int i)
    {
        ASSERT_GE(runUntil([&] { return mainMenuIn(); }), 0);
        clickMain(i);
        pointAway();
        ASSERT_GE(runUntil([&] { return !noPageOpen() && pageIdle(); }), 0);
    }

    GameState state;
    Assets assets;
    RecordingAudio audio;
};

TEST_F(TitleScreen, PlayClickSlidesTheButtonsOutInTheirStaggerThenTheBallPageIn)
{
    ASSERT_GE(runUntil([&] { return mainMenuIn(); }), 0);
    pointAtMain(MainPlay);
    frame();
    EXPECT_EQ(state.title.hoveredButton, MainPlay);
    audio.clear();
    click();
    EXPECT_EQ(audio.plays(SoundButtonPicked), 1u);
    EXPECT_EQ(state.screen.menuChoice, MainPlay);
    pointAway();

    // Button i < 3 starts only once button i + 1 has passed its stagger value.
    std::vector<std::array<float, 4>> arcs{state.title.menuArc};
    while (noPageOpen() && arcs.size() < 5000) {
        frame();
        arcs.push_back(state.title.menuArc);
    }
    ASSERT_EQ(state.screen.ballPageOpen, 1);
    EXPECT_EQ(state.screen.mainMenuSlide, -1);
    EXPECT_EQ(state.title.menuArc, kMenuArcHidden);
    std::array<size_t, 4> firstMove{};
    for (int i = 0; i < 4; ++i) {
        size_t t = 1;
        while (arcs[t][i] == arcs[t - 1][i]) ++t;
        firstMove[i] = t;
    }
    EXPECT_LT(firstMove[3], firstMove[2]);
    EXPECT_LT(firstMove[2], firstMove[1]);
    EXPECT_LT(firstMove[1], firstMove[0]);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(arcs[firstMove[i]][i + 1], kMenuArcStagger[i + 1]) << i;
        EXPECT_LE(arcs[firstMove[i] - 1][i + 1], kMenuArcStagger[i + 1]) << i;
    }

    // The page starts at its hidden layout and slides in; the right arrow arrives last.
    const TitleState& t = state.title;
    EXPECT_EQ(state.screen.pageSlide, kPageSlidingIn);
    EXPECT_FLOAT_EQ(t.rightArrowButton.x, 40);
    const int frames = runUntil([&] { return state.screen.pageSlide == kPageIdle; });
    EXPECT_NEAR(frames, 300, 1); // 30 units at 0.1 a tick
    for (const MenuButton* b : {&t.playButton, &t.backButton, &t.leftArrowButton, &t.rightArrowButton,
                                &t.ballPreview, &t.selectBallLabel})
        EXPECT_EQ(b->x, b->shownX);
    EXPECT_EQ(t.selectBallLabel.y, 4.5f);
}

TEST_F(TitleScreen, ArrowsCycleTheBallChoice)
{
    struct Case {
        int16_t ballCount;
        std::vector<BallPageButton> clicks;
        std::vector<int16_t> choices;
    };
    const std::vector<Case> cases{
        {3, {BallRightArrow, BallRightArrow, BallRightArrow, BallLeftArrow}, {1, 2, 0, 2}},
        {1, {BallRightArrow, BallLeftArrow}, {0, 0}},
        // No design found at all: the choice must stay an index, never -1.
        {0, {BallLeftArrow, BallRightArrow}, {0, 0}},
    };
    for (const Case& c : cases) {
        state = GameState{};
        SetUp();
        assets.ballCount = c.ballCount;
        openPage(MainPlay);
        for (size_t k = 0; k < c.clicks.size(); ++k) {
            clickButton(c.clicks[k] == BallRightArrow ? state.title.rightArrowButton : state.title.leftArrowButton);
            EXPECT_EQ(state.options.ballChoice, c.choices[k]) << c.ballCount << " balls, click " << k;
            EXPECT_EQ(state.screen.menuChoice, c.clicks[k]);
        }
        EXPECT_EQ(state.screen.ballPageOpen, 1); // the arrows never close the page
    }
}

// Back (a click, or Escape) on each page: the page slides out and the main menu in.
TEST_F(TitleScreen, BackOnEveryPageReturnsToTheMainMenu)
{
    for (bool escape : {false, true}) {
        for (int page : {MainPlay, MainHighScores, MainOptions}) {
            state = GameState{};
            SetUp();
            openPage(page);
            if (page == MainPlay) clickButton(state.title.rightArrowButton); // a choice Escape must keep
            const int16_t choice = state.screen.menuChoice;
            if (escape) pressEscape();
            else clickButton(state.title.backButton);
            pointAway();
            ASSERT_GE(runUntil([&] { return noPageOpen(); }), 0) << page << escape;
            EXPECT_EQ(state.screen.mainMenuSlide, 1);
            if (page == MainPlay) {
                EXPECT_EQ(state.screen.menuChoice, escape ? choice : int16_t{BallBack});
            }
            EXPECT_EQ(state.tick.fadeOutRequested, 0);
            EXPECT_GE(runUntil([&] { return mainMenuIn(); }), 0) << page << escape;
        }
    }
}

TEST_F(TitleScreen, HighScoreRowsLeaveInTurnAndBackMovesOnlyBriefly)
{
    openPage(MainHighScores);
    clickButton(state.title.backButton);
    pointAway();
    std::array<float, 5> before = state.title.highScoreRowX;
    float backBefore = state.title.backButton.x;
    float backTravel = 0;
    std::array<bool, 5> started{};
    while (state.screen.highScoresOpen) {
        frame();
        const std::array<float, 5>& rows = state.title.highScoreRowX;
        for (int r = 0; r < 5; ++r) {
            if (started[r] || rows[r] == before[r]) continue;
            started[r] = true;
            if (r > 0) {
                // Exactly when the row before passed 7.
                EXPECT_GT(rows[r - 1], 7) << r;
                EXPECT_LE(before[r - 1], 7) << r;
            }
        }
        if (state.screen.highScoresOpen) {
            backTravel += state.title.backButton.x - backBefore;
            backBefore = state.title.backButton.x;
        }
        before = rows;
    }
    EXPECT_TRUE(started[4]);
    EXPECT_LE(backTravel, 3.25f);
    EXPECT_EQ(state.title.backButton.x, state.title.backButton.hiddenX);
    EXPECT_EQ(state.screen.mainMenuSlide, 1);
}

TEST_F(TitleScreen, QuitSlidesTheMenuOutAndFadesToBlack)
{
    ASSERT_GE(runUntil([&] { return mainMenuIn(); }), 0);
    clickMain(MainQuit);
    pointAway();
    ASSERT_GE(runUntil([&] { return state.tick.fadeOutDone == 1; }), 0);
    EXPECT_EQ(state.title.menuArc, kMenuArcHidden);
    EXPECT_TRUE(noPageOpen());
    EXPECT_EQ(state.tick.fadeAlpha, 1.0f);
}

TEST_F(TitleScreen, EscapeOnTheMainMenuIsQuit)
{
    ASSERT_GE(runUntil([&] { return mainMenuIn(); }), 0);
    pressEscape();
    EXPECT_EQ(state.screen.menuChoice, MainQuit);
    EXPECT_GE(runUntil([&] { return state.tick.fadeOutDone == 1; }), 0);
}

TEST_F(TitleScreen, PlayOnTheBallPageFadesOutOnceTheLabelIsOutAndOnlyOnce)
{
    openPage(MainPlay);
    clickButton(state.title.playButton);
    EXPECT_EQ(state.screen.menuChoice, BallPlay);
    // A second click on Play while it slides away restarts nothing.
    pointInside(state.title.playButton);
    click();
    EXPECT_EQ(state.screen.pageSlide, kPageSlidingOut);
    pointAway();
    const MenuButton& label = state.title.selectBallLabel;
    ASSERT_GE(runUntil([&] { return state.tick.fadeOutRequested == 1; }), 0);
    EXPECT_EQ(label.x, label.hiddenX);
    ASSERT_GE(runUntil([&] { return state.tick.fadeOutDone == 1; }), 0);
    // The page stays open for the start of the game; the main menu does not come back.
    EXPECT_GE(runUntil([&] { return state.title.leftArrowButton.x == state.title.leftArrowButton.hiddenX; }), 0);
    EXPECT_EQ(state.screen.ballPageOpen, 1);
    EXPECT_EQ(state.title.menuArc, kMenuArcHidden);
}

TEST_F(TitleScreen, OptionsWrapAndTheMusicVolumeReachesTheTitleMusicAtOnce)
{
    state.options.houseSize = 4;
    state.options.musicVolume = 4;
    openPage(MainOptions);
    clickButton(state.title.houseSizeButton);
    EXPECT_EQ(state.options.houseSize, 0);
    clickButton(state.title.houseSizeButton);
    EXPECT_EQ(state.options.houseSize, 1);

    audio.clear();
    clickButton(state.title.musicVolumeButton);
    EXPECT_EQ(state.options.musicVolume, 5);
    clickButton(state.title.musicVolumeButton);
    EXPECT_EQ(state.options.musicVolume, 0);
    const std::vector<RecordingAudio::Call> volumes = audio.callsOf(Op::SetStreamVolume, kTitleMusic);
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_EQ(volumes[0].volume, 100);
    EXPECT_EQ(volumes[1].volume, 0);
    EXPECT_EQ(audio.plays(SoundButtonPicked), 2u);
}

// A right click steps an option down, wrapping from the bottom to the top; it leaves
// Back and the other pages alone.
TEST_F(TitleScreen, RightClickStepsAnOptionDownWithTheSameWrap)
{
    state.options.houseSize = 1;
    state.options.musicVolume = 1;
    openPage(MainOptions);
    auto rightClick = [&](const MenuButton& button) {
        pointInside(button);
        state.input.rightButtonClicked = 1;
        frame();
    };
    const std::vector<int16_t> houseSizes{0, 4, 3};
    for (int16_t expected : houseSizes) {
        rightClick(state.title.houseSizeButton);
        EXPECT_EQ(state.options.houseSize, expected);
    }
    audio.clear();
    rightClick(state.title.musicVolumeButton);
    rightClick(state.title.musicVolumeButton);
    EXPECT_EQ(state.options.musicVolume, 5);
    const std::vector<RecordingAudio::Call> volumes = audio.callsOf(Op::SetStreamVolume, kTitleMusic);
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_EQ(volumes[1].volume, 100);
    EXPECT_EQ(audio.plays(SoundButtonPicked), 2u);

    audio.clear();
    rightClick(state.title.backButton);
    EXPECT_EQ(state.screen.optionsSlide, kPageIdle);
    EXPECT_EQ(state.screen.optionsOpen, 1);
    EXPECT_EQ(audio.plays(SoundButtonPicked), 0u);
    // A left click after them still steps up from where they left the value.
    clickButton(state.title.houseSizeButton);
    EXPECT_EQ(state.options.houseSize, 4);
}

TEST_F(TitleScreen, HoverSoundPlaysOnceOnEnteringAButton)
{
    ASSERT_GE(runUntil([&] { return mainMenuIn(); }), 0);
    audio.clear();
    pointAtMain(MainPlay);
    frame();
    frame();
    EXPECT_EQ(audio.plays(SoundButtonOver), 1u);
    EXPECT_EQ(audio.callsOf(Op::Play, SoundButtonOver)[0].volume, 50);
    pointAtMain(MainHighScores);
    frame();
    frame();
    EXPECT_EQ(audio.plays(SoundButtonOver), 2u);
    EXPECT_EQ(state.title.hoveredButton, MainHighScores);
    EXPECT_EQ(state.title.menuGrowTarget, (std::array<float, 4>{0, 1, 0, 0}));
    pointAway();
    frame();
    EXPECT_EQ(state.title.hoveredButton, -1);
    pointAtMain(MainHighScores);
    frame();
    EXPECT_EQ(audio.plays(SoundButtonOver), 3u);
    // The growth eases towards the target and stops there.
    EXPECT_GE(runUntil([&] { return state.title.menuGrow[MainHighScores] == 1.0f; }, 100), 20);
    frame();
    EXPECT_EQ(state.title.menuGrow[MainHighScores], 1.0f);
}

TEST_F(TitleScreen, HoverOnAPageSetsOnlyThatButtonsTarget)
{
    openPage(MainOptions);
    pointInside(state.title.backButton);
    frame();
    EXPECT_EQ(state.title.hoveredButton, OptionsBack);
    EXPECT_EQ(state.title.backButton.growTarget, 1);
    EXPECT_EQ(state.title.houseSizeButton.growTarget, 0);
    EXPECT_EQ(state.title.musicVolumeButton.growTarget, 0);
    pointAway();
    frame();
    EXPECT_EQ(state.title.backButton.growTarget, 0);
    // A click with nothing under the cursor does nothing, and makes no sound.
    audio.clear();
    const GameState before = state;
    click();
    EXPECT_EQ(audio.plays(SoundButtonPicked), 0u);
    EXPECT_EQ(state.screen.optionsSlide, before.screen.optionsSlide);
    EXPECT_EQ(state.options.houseSize, before.options.houseSize);
}

TEST_F(TitleScreen, ClickWhileTheMenuSlidesInReversesIt)
{
    // Right after entering the title the buttons are still coming in.
    runUntil([&] { return state.title.menuArc[MainQuit] < 12; });
    ASSERT_FALSE(mainMenuIn());
    clickMain(MainQuit);
    const float arc = state.title.menuArc[MainQuit];
    frame();
    EXPECT_GT(state.title.menuArc[MainQuit], arc);
    EXPECT_EQ(state.screen.mainMenuSlide, 0);
}

// The high-score page's STATS tab: it turns the page without leaving it, opens on the
// name that bowled last, the arrows wrap through the names, and practice figures come
// only with practice.
TEST_F(TitleScreen, TheStatsTabTurnsTheHighScorePageToEachNamesFigures)
{
    Statistics& record = state.statistics.record;
    for (const char* name : {"ANN", "BEA", "CY"}) {
        PlayerStatistics player;
        player.name = name;
        player.games = 1;
        record.players.push_back(player);
    }
    record.players[1].practiceSpareAttempts = 2;
    record.players[2].recentTotals = {120, 95};
    openPage(MainHighScores);
    const StatsPageState& page = state.statistics.page;
    auto clickAt = [&](const MenuButton& button, float width, float height) {
        pointAt(button.x + 0.5f * width, button.y - 0.5f * height);
        click();
        pointAway();
        frame();
    };
    auto shownName = [&] { return std::string(takeFrameView(state).statsPage.name.data()); };
    auto lines = [&] { return takeFrameView(state).statsPage.lineCount; };

    clickAt(page.tab, kStatsTabWidth, kStatsTabHeight);
    ASSERT_EQ(page.open, 1);
    EXPECT_EQ(state.screen.highScoresOpen, 1);
    EXPECT_EQ(state.screen.pageSlide, kPageIdle) << "the tab is not Back";
    EXPECT_EQ(shownName(), "CY");
    EXPECT_EQ(lines(), 8) << "no practice, no practice lines";
    const StatsPageView view = takeFrameView(state).statsPage;
    EXPECT_EQ(view.chartCount, 2);
    EXPECT_EQ(view.chartTotals[0], 120);
    EXPECT_STREQ(view.lines[1].label.data(), "AVERAGE");
    EXPECT_STREQ(view.lines[1].value.data(), "0.0");

    clickAt(page.nextName, kStatsArrowSize, kStatsArrowSize);
    EXPECT_EQ(shownName(), "ANN") << "past the last name, the first";
    clickAt(page.previousName, kStatsArrowSize, kStatsArrowSize);
    clickAt(page.previousName, kStatsArrowSize, kStatsArrowSize);
    EXPECT_EQ(shownName(), "BEA");
    EXPECT_EQ(lines(), 10);

    clickAt(page.tab, kStatsTabWidth, kStatsTabHeight);
    EXPECT_EQ(page.open, 0);
    EXPECT_EQ(takeFrameView(state).statsPage.open, 0);
}

// The pages' tabs hover as the buttons do: ButtonOver once on entering, the growth
// towards 1 while the cursor stays and back to 0 once it leaves, and the frame view
// carries it; a click still plays ButtonPicked.
TEST_F(TitleScreen, TabsGrowAndSoundOnHoverLikeTheButtons)
{
    const struct {
        int page;
        const MenuButton* tab;
        float width, height;
        int16_t hovered;
        float (*drawnGrow)(const FrameView&);
    } cases[] = {
        {MainHighScores, &state.statistics.page.tab, kStatsTabWidth, kStatsTabHeight, StatsTab,
         [](const FrameView& v) { return v.statsPage.tab.grow; }},
        {MainPlay, &state.title.practiceTab, kPracticeTabWidth, kPracticeTabHeight, kBallPracticeTab,
         [](const FrameView& v) { return v.practiceTab.grow; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        TearDown();
        state = GameState{};
        SetUp();
        openPage(c.page);
        audio.clear();
        // Near the tab's corner, which a square of the buttons' size would not tell apart.
        pointAt(c.tab->x + c.width - 0.1f, c.tab->y - c.height + 0.1f);
        frame();
        frame();
        EXPECT_EQ(state.title.hoveredButton, c.hovered);
        EXPECT_EQ(audio.plays(SoundButtonOver), 1u);
        EXPECT_GE(runUntil([&] { return c.tab->grow == 1.0f; }, 200), 20);
        EXPECT_EQ(c.drawnGrow(takeFrameView(state)), 1.0f);
        EXPECT_EQ(audio.plays(SoundButtonOver), 1u) << "once, not every frame";
        click();
        EXPECT_EQ(audio.plays(SoundButtonPicked), 1u);
        pointAt(c.tab->x + 0.5f * c.width, c.tab->y - c.height - 0.1f);
        EXPECT_GE(runUntil([&] { return c.tab->grow == 0.0f; }, 200), 20);
        EXPECT_EQ(state.title.hoveredButton, kNoButton);
    }
}

TEST(MenuButton, HitTestIsTheOpenSquareBelowAndRightOfTheCorner)
{
    MenuButton b;
    initButton(b, 2, 1, 10);
    EXPECT_EQ(b.x, 12);
    EXPECT_EQ(b.hiddenX, 12);
    b.x = 2;
    EXPECT_TRUE(hitTest(b, 3, 0));
    for (auto [x, y] : {std::pair{2.0f, 0.0f}, {5.25f, 0.0f}, {3.0f, 1.0f}, {3.0f, -2.25f}, {1.9f, 0.5f}})
        EXPECT_FALSE(hitTest(b, x, y)) << x << "," << y;
    b.growTarget = 1;
    for (int i = 0; i < 24; ++i) updateGrow(b, 4);
    EXPECT_NEAR(b.grow, 0.96f, 1e-5f);
    updateGrow(b, 4);
    updateGrow(b, 4);
    EXPECT_EQ(b.grow, 1.0f);
}
} // namespace

// The ball page's players panel, clicked and typed into as a player does: keys come in
// the order pressed, as the window hands them over.
class PlayersPanel : public TitleScreen {
protected:
    void SetUp() override
    {
        TitleScreen::SetUp();
        openPage(MainPlay);
    }
    void clickAt(float x, float y)
    {
        pointAt(x, y);
        click();
    }
    void clickName(int player) { clickAt(kPanelNameX + 1, panelNameTop(player) - 0.5f); }
    void clickMore() { clickAt(kPanelMoreX + 0.5f, kPanelTop - 0.5f); }
    void clickFewer() { clickAt(kPanelFewerX + 0.5f, kPanelTop - 0.5f); }
    void type(const std::vector<uint8_t>& keys)
    {
        // As the window hands a key over: held, counted and typed, then let go.
        for (uint8_t key : keys) {
            setKey(state.input, key, true);
            addTypedKey(state.input, key);
            frame();
            setKey(state.input, key, false);
        }
    }
    const std::string& name(int player) const { return state.players.players[static_cast<size_t>(player)].name; }
};

std::vector<uint8_t> keysOf(const std::string& text)
{
    std::vector<uint8_t> keys;
    for (char c : text) keys.push_back(c == '<' ? uint8_t{VkBackspace} : static_cast<uint8_t>(c));
    return keys;
}

TEST_F(PlayersPanel, TypedNamesFollowTheNameRule)
{
    constexpr uint8_t kTab = 0x09;
    constexpr uint8_t kMinus = 0xBD;
    constexpr uint8_t kSemicolon = 0xBA;
    const struct {
        std::vector<uint8_t> keys; // then Enter
        const char* name;
    } cases[] = {
        {keysOf("<<<<<<<<ANN 2"), "ANN 2"},
        {keysOf("<<<<<<<<BOX<B"), "BOB"},                 // Backspace takes the last one off
        {keysOf("<<<<<<<<ABCDEFGHIJKLMN"), "ABCDEFGHIJKL"}, // 12 at most
        {keysOf("<<<<<<<< A  B "), "A B"},                // no space first, twice or last
        {{VkShift, kTab, kMinus, kSemicolon}, "PLAYER 1"}, // keys that are no character
        {keysOf("<<<<<<<<<<"), "PLAYER 1"},               // nothing left: the default
        {keysOf("<<<<<<<<ABCDEFGHIJKL<M"), "ABCDEFGHIJKM"}, // room again after Backspace
    };
    const int16_t shadowMode = state.controls.shadowMode;
    audio.clear();
    for (const auto& c : cases) {
        state.players.players[0].name = "PLAYER 1";
        clickName(0);
        ASSERT_EQ(state.screen.editingPlayer, 0);
        type(c.keys);
        EXPECT_EQ(state.screen.editingPlayer, 0) << "only Enter or a click ends it";
        type({VkReturn});
        EXPECT_EQ(name(0), c.name);
        EXPECT_EQ(state.screen.editingPlayer, -1);
        EXPECT_EQ(state.controls.shadowMode, shadowMode) << c.name << ": an A typed into a name is no shadow key";
    }
    EXPECT_EQ(audio.plays(SoundButtonPicked), 7u) << "one for each name clicked";
    // Keys typed while no name is being edited go nowhere, and not into the next one.
    state.players.players[0].name = "ANN";
    type(keysOf("ZZZ"));
    clickName(0);
    type({VkReturn});
    EXPECT_EQ(name(0), "ANN");
}

TEST_F(PlayersPanel, CountArrowsWrapAndOnlyShownNamesTakeClicks)
{
    clickName(1);
    EXPECT_EQ(state.screen.editingPlayer, -1) << "a second player's row before there is one";
    std::vector<int> counts;
    for (int i = 0; i < 4; ++i) {
        clickMore();
        counts.push_back(state.players.playerCount);
    }
    clickFewer();
    counts.push_back(state.players.playerCount);
    EXPECT_EQ(counts, (std::vector<int>{2, 3, 4, 1, 4}));
    EXPECT_EQ(state.screen.ballPageOpen, 1);

    // A click elsewhere ends the typing and is kept; typing moves with the click.
    clickName(2);
    type(keysOf("<<<<<<<<CY"));
    clickName(3);
    type(keysOf("<<<<<<<<DI"));
    clickAt(12, 8);
    EXPECT_EQ(state.screen.editingPlayer, -1);
    EXPECT_EQ(name(2), "CY");
    EXPECT_EQ(name(3), "DI");
    // Fewer players end an edit of a row that goes away, keeping what was typed.
    clickName(3);
    type(keysOf("<<X"));
    clickFewer();
    EXPECT_EQ(state.screen.editingPlayer, -1);
    EXPECT_EQ(name(3), "X");
    EXPECT_EQ(state.screen.selectedPlayer, 2);
}

TEST_F(PlayersPanel, BallArrowsChooseTheSelectedPlayersBallAndTheGameKeepsIt)
{
    clickMore();
    clickButton(state.title.rightArrowButton);
    EXPECT_EQ(state.options.ballChoice, 1);
    clickName(1);
    type({VkReturn});
    clickButton(state.title.leftArrowButton);
    EXPECT_EQ(state.players.players[1].ballChoice, 2);
    EXPECT_EQ(state.options.ballChoice, 1) << "the first player's saved choice stays";
    EXPECT_EQ(takeFrameView(state).ballChoice, 2) << "the preview shows the selected player's ball";

    clickButton(state.title.playButton);
    pointAway();
    ASSERT_GE(runUntil([&] { return state.tick.fadeOutDone == 1; }), 0);
    finishScreenChange(state, assets, audio);
    ASSERT_EQ(state.delivery.onTitle, 0);
    EXPECT_EQ(state.players.playerCount, 2);
    EXPECT_EQ(state.players.players[0].ballChoice, 1);
    EXPECT_EQ(state.players.players[1].ballChoice, 2);
}

// The ball page's PRACTICE tab and the leave picker it opens in the ball's place.
class LeavePicker : public TitleScreen {
protected:
    void SetUp() override
    {
        TitleScreen::SetUp();
        openPage(MainPlay);
    }
    void clickTab()
    {
        const MenuButton& back = state.title.backButton;
        pointAt(back.x + kPracticeTabGap + 0.5f * kPracticeTabWidth, back.y - kPracticeTabDrop - 0.5f * kPracticeTabHeight);
        click();
        pointAway();
    }
    // Play at the picked leave, through the fade, to the lane.
    void playAndChangeScreen()
    {
        clickButton(state.title.playButton);
        pointAway();
        ASSERT_GE(runUntil([&] { return state.tick.fadeOutDone == 1; }), 0);
        finishScreenChange(state, assets, audio);
        ASSERT_EQ(state.delivery.onTitle, 0);
    }
    const std::vector<PracticeLeave> leaves = practiceLeaves();
};

TEST_F(LeavePicker, TabOpensThePickerArrowsWrapAndBackReturnsToTheBall)
{
    clickTab();
    ASSERT_EQ(state.screen.practicePicking, 1);
    EXPECT_EQ(takeFrameView(state).pickedLeave.name, leaves.front().name);

    const auto last = static_cast<int16_t>(leaves.size() - 1);
    clickButton(state.title.leftArrowButton);
    EXPECT_EQ(state.screen.practiceChoice, last) << "left from the first wraps to the last";
    const FrameView shown = takeFrameView(state);
    EXPECT_EQ(shown.pickedLeave.name, leaves.back().name);
    EXPECT_EQ(shown.pickedLeave.pins, leaves.back().pins);
    EXPECT_EQ(shown.pickedLeave.split, leaves.back().split ? 1 : 0);
    clickButton(state.title.rightArrowButton);
    clickButton(state.title.rightArrowButton);
    EXPECT_EQ(state.screen.practiceChoice, 1) << "right from the last wraps to the first";
    EXPECT_EQ(state.options.ballChoice, 0) << "the arrows step leaves, not balls";

    clickButton(state.title.backButton);
    EXPECT_EQ(state.screen.practicePicking, 0);
    EXPECT_EQ(state.screen.ballPageOpen, 1) << "BACK leaves the picker, not the page";
    EXPECT_EQ(state.screen.pageSlide, kPageIdle);
    clickButton(state.title.rightArrowButton);
    EXPECT_EQ(state.options.ballChoice, 1) << "the arrows choose the ball again";

    // The tab turns the picker off as well as on, and a page opened again opens on the ball.
    clickTab();
    clickTab();
    EXPECT_EQ(state.screen.practicePicking, 0);
    clickTab();
    pressEscape();
    ASSERT_GE(runUntil([&] { return noPageOpen(); }), 0);
    openPage(MainPlay);
    EXPECT_EQ(state.screen.practicePicking, 0);
}

// The group tabs jump between the common spares and the splits, each to its group's
// first leave, and hover like the other tabs; they act only while the picker shows.
TEST_F(LeavePicker, GroupTabsJumpBetweenTheSparesAndTheSplits)
{
    auto pointAtTab = [&](const MenuButton& tab) {
        pointAt(tab.x + 0.5f * kLeaveGroupTabWidth, tab.y - 0.5f * kLeaveGroupTabHeight);
    };
    const MenuButton& spares = state.title.spareGroupTab;
    const MenuButton& splits = state.title.splitGroupTab;
    pointAtTab(splits);
    click();
    EXPECT_EQ(state.screen.practiceChoice, 0) << "no picker, no group tabs";
    EXPECT_EQ(state.title.hoveredButton, kNoButton);

    clickTab();
    audio.clear();
    pointAtTab(splits);
    frame();
    frame();
    EXPECT_EQ(state.title.hoveredButton, kSplitGroupTab);
    EXPECT_EQ(audio.plays(SoundButtonOver), 1u);
    click();
    const FrameView onSplits = takeFrameView(state);
    EXPECT_EQ(onSplits.pickedLeave.split, 1);
    EXPECT_FALSE(leaves[static_cast<size_t>(state.screen.practiceChoice - 1)].split) << "the first split";
    EXPECT_EQ(audio.plays(SoundButtonPicked), 1u);

    clickButton(state.title.rightArrowButton);
    pointAtTab(spares);
    click();
    EXPECT_EQ(state.screen.practiceChoice, 0);
    EXPECT_EQ(takeFrameView(state).pickedLeave.split, 0);
    EXPECT_EQ(state.screen.practicePicking, 1) << "still picking";
}

TEST_F(LeavePicker, PlayStartsPracticeAtTheLeaveShown)
{
    for (const char* name : {"10", "3-6-10", "7-10"}) {
        SCOPED_TRACE(name);
        TearDown();
        state = GameState{};
        SetUp();
        clickTab();
        while (leaves[static_cast<size_t>(state.screen.practiceChoice)].name != name) {
            clickButton(state.title.rightArrowButton);
            ASSERT_NE(state.screen.practiceChoice, 0) << "never shown";
        }
        const uint16_t pins = leaves[static_cast<size_t>(state.screen.practiceChoice)].pins;
        playAndChangeScreen();
        EXPECT_EQ(state.practice.active, 1);
        EXPECT_EQ(state.practice.leave, pins);
        EXPECT_EQ(state.screen.practicePicking, 0);
        const FrameView view = takeFrameView(state);
        EXPECT_EQ(view.practiceActive, 1);
        EXPECT_EQ(view.practiceLeave.name, name);
        EXPECT_EQ(view.practiceMade + view.practiceMissed, 0);
    }
}

TEST_F(LeavePicker, EscapeFromPracticeGoesToTheTitleAndPlayThenIsAGame)
{
    clickTab();
    playAndChangeScreen();
    ASSERT_EQ(state.practice.active, 1);
    pressEscape();
    ASSERT_GE(runUntil([&] { return state.tick.fadeOutDone == 1; }), 0);
    finishScreenChange(state, assets, audio);
    ASSERT_EQ(state.delivery.onTitle, 1);
    EXPECT_EQ(state.practice.active, 0) << "the session ended with Escape";
    EXPECT_EQ(state.practice.tally.made + state.practice.tally.missed, 0);

    openPage(MainPlay);
    playAndChangeScreen();
    EXPECT_EQ(state.practice.active, 0);
    EXPECT_EQ(takeFrameView(state).practiceActive, 0);
}
