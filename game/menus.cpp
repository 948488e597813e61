/*
 * Runs the title screen: four main buttons on an arc, and the options, high-score and ball pages
 * that take their place. updateHover turns the cursor into hoveredButton, and titleMenuClick reads
 * that index in the terms of the open page, so the hover has to be up to date when a click is
 * handled. Opening or leaving a page only starts a slide; updateTitleMenus moves the items each
 * tick and switches pages when they reach their ends. Names are typed on the ball page only, and
 * leaving it or clicking elsewhere finishes them.
 */
#include "game/menus.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "audio/audio.h"
#include "audio/playlist.h"
#include "audio/sound_ids.h"
#include "game/frame_view.h"
#include "game/game_state.h"
#include "game/players.h"
#include "game/practice.h"
#include "game/stats_page.h"
#include "physics/quaternion.h"

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kSlideRate = 0.025f; // page items, per ms
constexpr float kArcRate = 0.0075f;  // main buttons along the arc, per ms
constexpr float kGrowRate = 0.01f;
// A page item that waits for another starts once that one is this far out.
constexpr float kStaggerGap = 5;
constexpr int kButtonOverVolume = 50;

// The clamp puts x exactly on the target whatever the step, and arrived and gone depend on that
// because they compare with ==.
void moveLeft(float& x, float target, float step) { x = std::max(x - step, target); }
void moveRight(float& x, float target, float step) { x = std::min(x + step, target); }
void slideIn(MenuButton& button, float step) { moveLeft(button.x, button.shownX, step); }
void slideOut(MenuButton& button, float step) { moveRight(button.x, button.hiddenX, step); }
bool arrived(const MenuButton& button) { return button.x == button.shownX; }
bool gone(const MenuButton& button) { return button.x == button.hiddenX; }
// An item shown at 10 lets the next one go once it is past 15. Its hidden place must therefore lie
// more than kStaggerGap away, or the items waiting for it would never leave.
bool wellOut(const MenuButton& button) { return button.x > button.shownX + kStaggerGap; }

void layoutButton(MenuButton& button, float shownX, float y, float hiddenX)
{
    // initButton wants a distance while this takes the hidden place itself: shown at 10 and hidden
    // at 52 gives an offset of 42.
    initButton(button, shownX, y, hiddenX - shownX);
}

// The rows wait at 19, 24, 29, 34 and 39, so at one common speed they come in one after another.
float rowHiddenX(int row) { return 19.0f + 5.0f * static_cast<float>(row); }

void layoutHighScoresPage(TitleState& title)
{
    layoutButton(title.backButton, 10, -6.75f, 52);
    layoutButton(title.highScoresTitle, 3, 5, 17);
    for (int r = 0; r < 5; ++r) {
        title.highScoreRowX[r] = rowHiddenX(r);
        title.highScoreRowY[r] = 3.5f - 2.0f * static_cast<float>(r);
    }
}

void updateOptionsPage(GameState& state, float s)
{
    TitleState& t = state.title;
    ScreenState& screen = state.screen;
    const float step = kSlideRate * s;
    if (screen.optionsSlide == kPageSlidingIn) {
        slideIn(t.musicVolumeButton, step);
        slideIn(t.houseSizeButton, step);
        slideIn(t.backButton, step);
        // Back has the longest way in, 17.5 against 12.5 and 7.5, so the other two are in place by
        // now. At 0.025 per ms the slide takes about 700 ms.
        if (arrived(t.backButton)) screen.optionsSlide = kPageIdle;
    } else if (screen.optionsSlide == kPageSlidingOut) {
        slideOut(t.musicVolumeButton, step);
        if (wellOut(t.musicVolumeButton)) slideOut(t.houseSizeButton, step);
        if (wellOut(t.houseSizeButton)) slideOut(t.backButton, step);
        // Back starts last and has the farthest to go, so once it is gone the page is empty. Only
        // then does the page close and the main menu begin to come in.
        if (gone(t.backButton)) {
            screen.optionsOpen = 0;
            screen.mainMenuSlide = kMainMenuSlidingIn;
        }
    }
    for (MenuButton* button : {&t.backButton, &t.houseSizeButton, &t.musicVolumeButton}) updateGrow(*button, s);
}

void updateHighScoresPage(GameState& state, float s)
{
    TitleState& t = state.title;
    ScreenState& screen = state.screen;
    const float step = kSlideRate * s;
    if (screen.pageSlide == kPageSlidingIn) {
        slideIn(t.highScoresTitle, step);
        if (t.backButton.x > 10) slideIn(t.backButton, step);
        // Back travels 42 and the last row 39, so Back's arrival means the rows are in as well;
        // they still get this tick's step below.
        if (arrived(t.backButton)) screen.pageSlide = kPageIdle;
        for (float& x : t.highScoreRowX) moveLeft(x, 0, step);
    } else if (screen.pageSlide == kPageSlidingOut) {
        // The rows leave one after another, each once the one before has passed 7; the
        // Back button goes last and vanishes after a short move.
        slideOut(t.highScoresTitle, step);
        if (wellOut(t.highScoresTitle)) moveRight(t.highScoreRowX[0], rowHiddenX(0), step);
        for (int r = 1; r < 5; ++r)
            if (t.highScoreRowX[r - 1] > 7) moveRight(t.highScoreRowX[r], rowHiddenX(r), step);
        if (t.highScoreRowX[4] > 13) {
            t.backButton.x += step;
            if (t.backButton.x > 13.25f) {
                // Back has moved only from 10 to a little past 13.25 here, so it is put at its
                // hidden place in one jump instead of sliding the rest of the way.
                t.backButton.x = t.backButton.hiddenX;
                screen.highScoresOpen = 0;
                screen.mainMenuSlide = kMainMenuSlidingIn;
            }
        }
    }
    updateGrow(t.backButton, s);
    updateStatsTab(state, s);
}

bool inArea(float cx, float cy, float left, float top, float width, float height)
{
    // left and top name the upper left corner and y grows upward, so the area reaches down from
    // top. A point exactly on an edge is outside.
    return cx > left && cx < left + width && cy < top && cy > top - height;
}

// The PRACTICE tab stands right of Back in its row and slides with it.
void followBack(TitleState& t)
{
    // The tab has no slide of its own, so this has to run after every move of Back, or the tab
    // would be drawn and hit in its old place.
    t.practiceTab.x = t.backButton.x + kPracticeTabGap;
    t.practiceTab.y = t.backButton.y - kPracticeTabDrop;
}

// The leave picker's group tabs stand in the label's place and slide with it.
void followLabel(TitleState& t)
{
    const MenuButton& label = t.selectBallLabel;
    t.spareGroupTab.x = label.x + kSpareGroupTabX;
    t.splitGroupTab.x = label.x + kSplitGroupTabX;
    t.spareGroupTab.y = t.splitGroupTab.y = label.y + kLeaveGroupTabRise;
}

bool overGroupTab(const GameState& state, const MenuButton& tab)
{
    return inArea(state.controls.cursorX, state.controls.cursorY, tab.x, tab.y, kLeaveGroupTabWidth,
                  kLeaveGroupTabHeight);
}

bool overPracticeTab(const GameState& state)
{
    const MenuButton& tab = state.title.practiceTab;
    return inArea(state.controls.cursorX, state.controls.cursorY, tab.x, tab.y, kPracticeTabWidth, kPracticeTabHeight);
}

// On the way out the label, the right arrow and Back start at once. The preview waits for the
// right arrow and the left arrow for the preview, while Play waits for Back; the left arrow's end
// finishes the slide.
void updateBallPage(GameState& state, float s)
{
    TitleState& t = state.title;
    ScreenState& screen = state.screen;
    const float step = kSlideRate * s;
    if (screen.pageSlide == kPageSlidingIn) {
        for (MenuButton* item : {&t.selectBallLabel, &t.leftArrowButton, &t.ballPreview, &t.rightArrowButton,
                                 &t.playButton, &t.backButton})
            slideIn(*item, step);
        // The right arrow has the longest way in.
        if (arrived(t.rightArrowButton)) screen.pageSlide = kPageIdle;
    } else if (screen.pageSlide == kPageSlidingOut) {
        slideOut(t.selectBallLabel, step);
        // Play starts the game once the label is out; the fade covers the rest.
        if (gone(t.selectBallLabel) && state.tick.fadeOutRequested == 0 && screen.menuChoice == BallPlay)
            state.tick.fadeOutRequested = 1;
        slideOut(t.rightArrowButton, step);
        slideOut(t.backButton, step);
        if (wellOut(t.rightArrowButton)) slideOut(t.ballPreview, step);
        if (wellOut(t.backButton)) slideOut(t.playButton, step);
        if (wellOut(t.ballPreview)) {
            slideOut(t.leftArrowButton, step);
            if (gone(t.leftArrowButton)) {
                screen.mainMenuSlide = kMainMenuSlidingIn;
                // After Play the page stays open, which keeps updateTitleMenus from running the
                // main menu while the screen fades. Any other way out closes it and the menu
                // slides in.
                if (screen.menuChoice != BallPlay) screen.ballPageOpen = 0;
            }
        }
    }
    followBack(t);
    followLabel(t);
    for (MenuButton* button : {&t.backButton, &t.playButton, &t.leftArrowButton, &t.rightArrowButton, &t.practiceTab,
                               &t.spareGroupTab, &t.splitGroupTab})
        updateGrow(*button, s);
    // The spin is kept in the lane ball's own orientation, which openBallPage sets to identity
    // first. Both amounts grow with s, so longer ticks turn the ball further.
    rotate(state.lane.ball.ballOrientation, 0.0625f * s, 0, 0.075f * s);
}

void openChosenPage(GameState& state)
{
    ScreenState& screen = state.screen;
    // menuChoice is read as a main button here, although the ball page stores its own button
    // numbers in the same field. titleMenuClick sets it together with the slide out that leads to
    // this call.
    switch (screen.menuChoice) {
    case MainPlay:
        openBallPage(state);
        screen.ballPageOpen = 1;
        screen.mainMenuSlide = kMainMenuIdle;
        break;
    case MainHighScores:
        openHighScoresPage(state);
        screen.highScoresOpen = 1;
        screen.mainMenuSlide = kMainMenuIdle;
        break;
    case MainOptions:
        openOptionsPage(state);
        screen.optionsOpen = 1;
        screen.mainMenuSlide = kMainMenuIdle;
        break;
    case MainQuit:
        // Asked again every tick while the buttons stay out: the program ends when the
        // fade completes.
        state.tick.fadeOutRequested = 1;
        break;
    default:
        break;
    }
}

void updateMainMenu(GameState& state, float s)
{
    TitleState& t = state.title;
    for (int i = 0; i < 4; ++i) {
        // A button whose target changes halfway turns round from its present size, and min and max
        // keep it from overshooting.
        if (t.menuGrow[i] < t.menuGrowTarget[i]) t.menuGrow[i] = std::min(t.menuGrow[i] + kGrowRate * s, t.menuGrowTarget[i]);
        else t.menuGrow[i] = std::max(t.menuGrow[i] - kGrowRate * s, t.menuGrowTarget[i]);
    }
    const float step = kArcRate * s;
    const int16_t slide = state.screen.mainMenuSlide;
    if (slide == kMainMenuSlidingIn) {
        for (int i = 0; i < 4; ++i) t.menuArc[i] = std::max(t.menuArc[i] - step, kMenuArcShown[i]);
    } else if (slide == kMainMenuSlidingOut) {
        // Quit leaves at once. Options waits until Quit has passed 10.3, which is 1.3 along from
        // 9.0 or about 173 ms at 0.0075 per ms, and so on down to Play.
        for (int i = 3; i >= 0; --i) {
            if (i == 3 || t.menuArc[i + 1] > kMenuArcStagger[i + 1])
                t.menuArc[i] = std::min(t.menuArc[i] + step, kMenuArcHidden[i]);
        }
        // Play is the last to start, so its arrival at the hidden end is taken as the end of the
        // whole slide.
        if (t.menuArc[0] == kMenuArcHidden[0]) openChosenPage(state);
    }
}

// Hover over one page's buttons, tried in order, the first hit wins.
void hoverPage(GameState& state, std::initializer_list<MenuButton*> buttons, int16_t previous, Audio& audio)
{
    TitleState& t = state.title;
    // The result is a place in the list, and the click code compares it with names such as
    // BallBack and OptionsHouseSize. Callers must pass the buttons in the order of those numbers.
    int16_t hit = kNoButton;
    int16_t index = 0;
    for (MenuButton* button : buttons) {
        if (hit < 0 && hitTest(*button, state.controls.cursorX, state.controls.cursorY)) hit = index;
        ++index;
    }
    index = 0;
    for (MenuButton* button : buttons) {
        // Each button gets a target, not just the one hit, so the button the cursor has left
        // shrinks back.
        button->growTarget = index == hit ? 1.0f : 0.0f;
        ++index;
    }
    // hoveredButton is still kNoButton from updateHover at this point, which lets the tab checks
    // that follow claim the cursor.
    if (hit < 0) return;
    t.hoveredButton = hit;
    if (hit != previous) audio.playSound(SoundButtonOver, kButtonOverVolume, 0);
}

void hoverPracticeTab(GameState& state, int16_t previous, Audio& audio)
{
    TitleState& t = state.title;
    const bool hit = t.hoveredButton == kNoButton && overPracticeTab(state);
    t.practiceTab.growTarget = hit ? 1.0f : 0.0f;
    if (!hit) return;
    t.hoveredButton = kBallPracticeTab;
    if (previous != kBallPracticeTab) audio.playSound(SoundButtonOver, kButtonOverVolume, 0);
}

// Only while the picker shows.
void hoverLeaveGroupTabs(GameState& state, int16_t previous, Audio& audio)
{
    TitleState& t = state.title;
    const bool picking = state.screen.practicePicking == 1;
    for (auto [tab, index] : {std::pair{&t.spareGroupTab, kSpareGroupTab}, std::pair{&t.splitGroupTab, kSplitGroupTab}}) {
        // With the picker closed hit is false for both tabs, so their targets go back to 0 and
        // they cannot be hovered.
        const bool hit = picking && t.hoveredButton == kNoButton && overGroupTab(state, *tab);
        tab->growTarget = hit ? 1.0f : 0.0f;
        if (!hit) continue;
        t.hoveredButton = index;
        if (previous != index) audio.playSound(SoundButtonOver, kButtonOverVolume, 0);
    }
}

int16_t wrapUp(int16_t value, int16_t count) { return static_cast<int16_t>(value + 1 >= count ? 0 : value + 1); }
// A value beyond the end also goes to the last entry: with a count of 3, 0 gives 2, 2 gives 1 and
// 7 gives 2.
int16_t wrapDown(int16_t value, int16_t count)
{
    return static_cast<int16_t>(value - 1 < 0 || value - 1 >= count ? count - 1 : value - 1);
}
int16_t wrapStep(int16_t value, int16_t count, int direction)
{
    return direction > 0 ? wrapUp(value, count) : wrapDown(value, count);
}

// The option under the cursor one step up (a left click) or down (a right click),
// wrapping at either end. Whether the hovered button was an option's.
bool stepHoveredOption(GameState& state, Audio& audio, int direction)
{
    UserOptions& options = state.options;
    switch (state.title.hoveredButton) {
    case OptionsHouseSize:
        // The sizes run from 0 to 4: a left click on 4 goes to 0, and a right click on 0 goes to
        // 4.
        options.houseSize = wrapStep(options.houseSize, 5, direction);
        return true;
    case OptionsMusicVolume:
        options.musicVolume = wrapStep(options.musicVolume, 6, direction);
        // The new level goes to the audio right away, so the change does not wait for the page to
        // close.
        applyTitleMusicVolume(state, audio);
        return true;
    default:
        return false;
    }
}

void clickOptionsPage(GameState& state, Audio& audio)
{
    if (state.title.hoveredButton == OptionsBack) state.screen.optionsSlide = kPageSlidingOut;
    else stepHoveredOption(state, audio, +1);
}

void startNameEntry(GameState& state, int player)
{
    // finishNameEntry works on editingPlayer, so a name still being typed for another player has
    // to be finished before that index is replaced.
    finishNameEntry(state);
    state.screen.selectedPlayer = static_cast<int16_t>(player);
    state.screen.editingPlayer = static_cast<int16_t>(player);
    state.input.typedCount = 0; // keys pressed before the click are not part of the name
}

void changePlayerCount(GameState& state, int count)
{
    // Typing ends before the count changes, so editingPlayer cannot be left on a player who has
    // just been taken out.
    finishNameEntry(state);
    setPlayerCount(state.players, count);
    ScreenState& screen = state.screen;
    // The count is read back from the players, not taken from the argument. With player 3 selected
    // and two players left, the selection moves to 1.
    screen.selectedPlayer = static_cast<int16_t>(std::min<int>(screen.selectedPlayer, state.players.playerCount - 1));
}

// A click on the players panel, taken only while the ball page is at rest. Whether the
// click was the panel's.
bool clickPlayersPanel(GameState& state, Audio& audio)
{
    if (state.screen.pageSlide != kPageIdle) return false;
    const float cx = state.controls.cursorX;
    const float cy = state.controls.cursorY;
    const int count = state.players.playerCount;
    // Adding half the difference in height centres the arrow on a line of text whose top is at
    // kPanelTop.
    const float arrowTop = kPanelTop + 0.5f * (kPanelArrowSize - kPanelTextHeight);
    bool taken = true;
    if (inArea(cx, cy, kPanelFewerX, arrowTop, kPanelArrowSize, kPanelArrowSize)) {
        // The count goes round: one fewer than a single player gives kMaxPlayers, and one more
        // than kMaxPlayers gives 1.
        changePlayerCount(state, count > 1 ? count - 1 : kMaxPlayers);
    } else if (inArea(cx, cy, kPanelMoreX, arrowTop, kPanelArrowSize, kPanelArrowSize)) {
        changePlayerCount(state, count < kMaxPlayers ? count + 1 : 1);
    } else {
        taken = false;
        for (int p = 0; p < count && !taken; ++p) {
            if (!inArea(cx, cy, kPanelLeft, panelNameTop(p), kPanelNameX - kPanelLeft + kPanelNameWidth, kPanelRowStep)) continue;
            startNameEntry(state, p);
            taken = true;
        }
    }
    if (taken) audio.playSound(SoundButtonPicked, -1, 0);
    return taken;
}

const std::vector<PracticeLeave>& leaves()
{
    // The list is built on the first call and then kept unchanged, so references into it, such as
    // the one pickedLeave returns, stay valid between calls.
    static const std::vector<PracticeLeave> all = practiceLeaves();
    return all;
}

// The PRACTICE tab, taken only while the ball page is at rest: it turns the page into
// the leave picker and back. Whether the click was the tab's.
bool clickPracticeTab(GameState& state, Audio& audio)
{
    ScreenState& screen = state.screen;
    if (screen.pageSlide != kPageIdle) return false;
    if (!overPracticeTab(state)) return false;
    screen.practicePicking = screen.practicePicking == 1 ? 0 : 1;
    audio.playSound(SoundButtonPicked, -1, 0);
    return true;
}

// The first split of practiceLeaves(), which lists the common spares first.
int16_t firstSplitLeave()
{
    const std::vector<PracticeLeave>& all = leaves();
    const auto split = std::find_if(all.begin(), all.end(), [](const PracticeLeave& l) { return l.split; });
    // If no leave is a split this is the size of the list, one past its end, which is why
    // clickLeaveGroupTab caps it at the last leave.
    return static_cast<int16_t>(split - all.begin());
}

// The picker's group tabs, taken while the page is at rest: each jumps to the first
// leave of its group. Whether the click was theirs.
bool clickLeaveGroupTab(GameState& state, Audio& audio)
{
    ScreenState& screen = state.screen;
    if (screen.practicePicking != 1 || screen.pageSlide != kPageIdle) return false;
    if (overGroupTab(state, state.title.spareGroupTab)) {
        screen.practiceChoice = 0;
    } else if (overGroupTab(state, state.title.splitGroupTab)) {
        screen.practiceChoice = std::min<int16_t>(firstSplitLeave(), static_cast<int16_t>(leaves().size() - 1));
    } else {
        return false;
    }
    audio.playSound(SoundButtonPicked, -1, 0);
    return true;
}

// The picker's buttons: the arrows step through the leaves, wrapping; BACK returns to
// the ball; PLAY starts as from the ball page.
bool clickLeavePicker(GameState& state)
{
    ScreenState& t = state.screen;
    if (t.practicePicking != 1) return false;
    const auto count = static_cast<int16_t>(leaves().size());
    switch (state.title.hoveredButton) {
    case BallBack:
        t.practicePicking = 0;
        return true;
    case BallLeftArrow:
        t.practiceChoice = wrapDown(t.practiceChoice, count);
        return true;
    case BallRightArrow:
        t.practiceChoice = wrapUp(t.practiceChoice, count);
        return true;
    default:
        // Play gets here, and clickBallPage then handles it as on the ball page. practicePicking
        // is still 1 at that point, so the picked mode is kept.
        return false;
    }
}

void clickBallPage(GameState& state, int ballCount)
{
    if (clickLeavePicker(state)) return;
    ScreenState& t = state.screen;
    // This refers to the stored choice itself, so an arrow's step is kept at once, and it applies
    // to the player selected in the panel.
    int16_t& choice = playerBallDesign(state, t.selectedPlayer);
    // Without at least two designs the arrows have nothing to step to; with none at
    // all, stepping below 0 must not produce -1, which would index no model.
    const auto count = static_cast<int16_t>(std::max(ballCount, 1));
    switch (state.title.hoveredButton) {
    case BallBack:
        t.pageSlide = kPageSlidingOut;
        t.menuChoice = BallBack;
        break;
    case BallPlay:
        t.pageSlide = kPageSlidingOut;
        t.menuChoice = BallPlay;
        break;
    case BallLeftArrow:
        choice = wrapDown(choice, count);
        t.menuChoice = BallLeftArrow;
        break;
    case BallRightArrow:
        choice = wrapUp(choice, count);
        t.menuChoice = BallRightArrow;
        break;
    default:
        break;
    }
}

// titleMenuClick ignores a hovered index from this count on. The options and ball page counts
// match the lists updateHover passes to hoverPage, so a button added there needs a higher number
// here too.
int16_t buttonsOfOpenPage(const ScreenState& t)
{
    if (t.optionsOpen) return 3;
    if (t.highScoresOpen) return kHighScorePageButtons;
    if (t.ballPageOpen) return 4;
    return 4; // the main menu
}
} // namespace

void initButton(MenuButton& button, float shownX, float y, float offset)
{
    button.shownX = shownX;
    button.y = y;
    button.hiddenX = shownX + offset;
    // The button starts at its hidden end. growTarget is not touched and keeps its value until the
    // next hover check.
    button.x = button.hiddenX;
    button.grow = 0;
}

void updateGrow(MenuButton& button, float tickStep)
{
    // A full change from 0 to 1 takes 100 ms. When grow already equals its target, the max below
    // leaves it there.
    const float step = kGrowRate * tickStep;
    if (button.grow < button.growTarget) button.grow = std::min(button.grow + step, button.growTarget);
    else button.grow = std::max(button.grow - step, button.growTarget);
}

bool hitTest(const MenuButton& button, float cx, float cy)
{
    // The current x is used, not shownX, so a button can be hit wherever its slide has taken it.
    return cx > button.x && cx < button.x + kButtonSize && cy < button.y && cy > button.y - kButtonSize;
}

ButtonPosition mainButtonPosition(float arc)
{
    // This is an ellipse around (14, -8.5) with half axes 26 and 15. Arc 0 is its left end at
    // (-12, -8.5) and arc 10 its top at (14, 6.5); larger values go on to the right and down.
    return {14.0f - 26.0f * std::sin((10.0f - arc) * 0.05f * kPi), 15.0f * std::sin(arc * 0.05f * kPi) - 8.5f};
}

// Sets the places and starts the slide, but leaves ballPageOpen to the caller; without that flag
// updateTitleMenus would not move anything on the page.
void openBallPage(GameState& state)
{
    TitleState& t = state.title;
    layoutButton(t.playButton, 1, -6, 16);
    layoutButton(t.backButton, 6, -6, 26);
    layoutButton(t.leftArrowButton, -3, 0.5f, 17);
    layoutButton(t.rightArrowButton, 10, 0.5f, 40);
    layoutButton(t.ballPreview, 5, -1, 30);
    layoutButton(t.selectBallLabel, 1, 4.5f, 21);
    // The tabs take their places from Back and the label, so those two must be laid out first.
    // initButton is not called for the tabs, which is why their grow is cleared separately below.
    followBack(t);
    followLabel(t);
    for (MenuButton* tab : {&t.practiceTab, &t.spareGroupTab, &t.splitGroupTab}) tab->grow = 0;
    state.lane.ball.ballOrientation = identity();
    state.screen.practicePicking = 0;
    state.screen.pageSlide = kPageSlidingIn;
}

void openOptionsPage(GameState& state)
{
    TitleState& title = state.title;
    // The last number is a distance here: Back waits at 27.5, the house size at 22.5 and the music
    // volume at 17.5.
    initButton(title.backButton, 10, -6.75f, 17.5f);
    initButton(title.houseSizeButton, 10, -2.75f, 12.5f);
    initButton(title.musicVolumeButton, 10, 1.25f, 7.5f);
    state.screen.optionsSlide = kPageSlidingIn;
}

void openHighScoresPage(GameState& state)
{
    layoutHighScoresPage(state.title);
    openStatsTab(state);
    state.screen.pageSlide = kPageSlidingIn;
}

void resetMainMenu(GameState& state)
{
    state.title.menuGrow.fill(0);
    state.title.menuArc = kMenuArcHidden;
    state.screen.mainMenuSlide = kMainMenuSlidingIn;
}

void updateTitleMenus(GameState& state)
{
    const float s = state.session.tickStep;
    const ScreenState& screen = state.screen;
    if (screen.optionsOpen) updateOptionsPage(state, s);
    if (screen.highScoresOpen) updateHighScoresPage(state, s);
    if (screen.ballPageOpen) updateBallPage(state, s);
    takeTypedName(state);
    // The flags are read again after the pages have moved, so when a page closes in this tick the
    // main menu starts coming in during the same tick.
    if (!screen.optionsOpen && !screen.highScoresOpen && !screen.ballPageOpen) updateMainMenu(state, s);
}

void titleMenuClick(GameState& state, Audio& audio, int ballCount)
{
    const int16_t hovered = state.title.hoveredButton;
    ScreenState& screen = state.screen;
    // The panel finishes or starts names itself, so its clicks return before the finishNameEntry
    // further down, which would end the typing that a click on a name has just begun.
    if (screen.ballPageOpen && clickPlayersPanel(state, audio)) return;
    if (screen.ballPageOpen && (clickPracticeTab(state, audio) || clickLeaveGroupTab(state, audio))) {
        finishNameEntry(state);
        return;
    }
    // A click anywhere else ends the typing, and still does what it does.
    finishNameEntry(state);
    if (hovered < 0 || hovered >= buttonsOfOpenPage(screen)) return;
    audio.playSound(SoundButtonPicked, -1, 0);
    if (screen.optionsOpen) {
        clickOptionsPage(state, audio);
    } else if (screen.highScoresOpen) {
        // The statistics part of the page gets the click first; one it does not take closes the
        // whole page.
        if (!clickStatsPage(state)) screen.pageSlide = kPageSlidingOut;
    } else if (screen.ballPageOpen) {
        clickBallPage(state, ballCount);
    } else {
        // The choice is only noted here. openChosenPage acts on it when the buttons have finished
        // sliding out.
        screen.mainMenuSlide = kMainMenuSlidingOut;
        screen.menuChoice = hovered;
    }
}

void titleMenuRightClick(GameState& state, Audio& audio)
{
    if (state.screen.optionsOpen && stepHoveredOption(state, audio, -1)) audio.playSound(SoundButtonPicked, -1, 0);
}

const PracticeLeave& pickedLeave(const GameState& state)
{
    const std::vector<PracticeLeave>& all = leaves();
    // The list must hold at least one leave, since clamp needs an upper bound that is not below 0.
    // A choice outside the list gives its first or last leave.
    return all[static_cast<size_t>(std::clamp<int>(state.screen.practiceChoice, 0, static_cast<int>(all.size()) - 1))];
}

void applyTitleMusicVolume(const GameState& state, Audio& audio)
{
    setTitleMusicVolume(state.music, audio, state.options.musicVolume);
}

void updateHover(GameState& state, Audio& audio)
{
    TitleState& t = state.title;
    const ScreenState& screen = state.screen;
    const int16_t previous = t.hoveredButton;
    // This is cleared first because the tab checks claim the cursor only while it is kNoButton.
    // The old value lets the sound play once on entering a button instead of on every call.
    t.hoveredButton = kNoButton;
    if (screen.optionsOpen) {
        hoverPage(state, {&t.backButton, &t.houseSizeButton, &t.musicVolumeButton}, previous, audio);
    } else if (screen.highScoresOpen) {
        hoverPage(state, {&t.backButton}, previous, audio);
        hoverStatsPage(state, previous, audio);
    } else if (screen.ballPageOpen) {
        hoverPage(state, {&t.backButton, &t.playButton, &t.leftArrowButton, &t.rightArrowButton}, previous, audio);
        hoverPracticeTab(state, previous, audio);
        hoverLeaveGroupTabs(state, previous, audio);
    }
    // This loop runs with a page open too, and a hit here replaces the page's own, so the main
    // buttons have to stand at their hidden places by then.
    for (int16_t i = 0; i < 4; ++i) {
        const ButtonPosition at = mainButtonPosition(t.menuArc[i]);
        // The main buttons are not MenuButtons, so a temporary one carries the position into
        // hitTest.
        MenuButton square;
        square.x = at.x;
        square.y = at.y;
        if (hitTest(square, state.controls.cursorX, state.controls.cursorY)) {
            t.menuGrowTarget[i] = 1.0f;
            t.hoveredButton = i;
            if (i != previous) audio.playSound(SoundButtonOver, kButtonOverVolume, 0);
        } else {
            t.menuGrowTarget[i] = 0.0f;
        }
    }
}

int16_t& playerBallDesign(GameState& state, int player)
{
    // The first player's ball is kept in the user options, not in the player's own entry. Code
    // that needs a player's design has to come through here to get the right one.
    if (player <= 0) return state.options.ballChoice;
    return state.players.players[static_cast<size_t>(std::min(player, kMaxPlayers - 1))].ballChoice;
}

int16_t playerBallDesign(const GameState& state, int player)
{
    // The cast only lets the two versions share one lookup; the value is returned as a copy and
    // nothing in state is written.
    return playerBallDesign(const_cast<GameState&>(state), player);
}

void takeTypedName(GameState& state)
{
    // Typing goes on only while the ball page is at rest: Escape or Back ends it.
    const ScreenState& screen = state.screen;
    if (!screen.ballPageOpen || screen.pageSlide != kPageIdle) finishNameEntry(state);
    InputState& input = state.input;
    const int count = input.typedCount;
    // The list is emptied even when nobody is typing, so old keys do not fill it up or turn up in
    // the next name.
    input.typedCount = 0;
    // editingPlayer is checked again for each key: Enter sets it to -1, and the keys after it in
    // the same batch are dropped.
    for (int i = 0; i < count && state.screen.editingPlayer >= 0; ++i) {
        const char typed = typedCharacter(input.typedKeys[static_cast<size_t>(i)]);
        if (typed == '\n') finishNameEntry(state);
        else typeIntoName(state.players.players[static_cast<size_t>(state.screen.editingPlayer)].name, typed);
    }
}

void finishNameEntry(GameState& state)
{
    ScreenState& screen = state.screen;
    // With no name being typed this does nothing, so callers need not check first.
    if (screen.editingPlayer < 0) return;
    std::string& name = state.players.players[static_cast<size_t>(screen.editingPlayer)].name;
    // finishedName is given the player's index as well as the text, so this has to come before
    // editingPlayer is set to -1.
    name = finishedName(name, screen.editingPlayer);
    screen.editingPlayer = -1;
}
