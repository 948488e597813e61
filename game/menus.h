#pragma once
#include <array>
#include <cstdint>

#include "game/menu_layout.h"

struct GameState;
struct PracticeLeave;
class Audio;

// Which title page is open and what the title screen was last asked to do; the few
// values the screen changes between title and game hand over.
struct ScreenState {
    int16_t ballPageOpen = 0;
    int16_t highScoresOpen = 0;
    int16_t optionsOpen = 0;
    // A MainButton, on the ball page a BallPageButton; kNoButton none.
    int16_t menuChoice = -1;
    int16_t mainMenuSlide = 1; // kMainMenuIdle, kMainMenuSlidingOut or kMainMenuSlidingIn
    int16_t pageSlide = 0;     // ball and high-score pages: kPageIdle, kPageSlidingIn or kPageSlidingOut
    int16_t optionsSlide = 0;
    int16_t ballTextureSwapPending = 0; // the chosen design goes onto the ball models
    int16_t ballTextureShown = 0;
    int16_t newHighScoreIndex = -1; // row of the last finished game, -1 none
    int16_t finishedGameRanked = 0; // the game on screen has entered the table
    // The ball page's players panel: the player whose ball the arrows choose (the name
    // last clicked) and whose name is being typed, -1 none.
    int16_t selectedPlayer = 0;
    int16_t editingPlayer = -1;
    // The ball page turned into the leave picker by its PRACTICE tab: the big arrows
    // step through practiceLeaves(), PLAY starts practice at the one shown, BACK
    // returns to the ball.
    int16_t practicePicking = 0;
    int16_t practiceChoice = 0; // index in practiceLeaves()
};

// A clickable title-screen button: its area is the 3.25-unit square below and to the
// right of (x, y). It slides between hiddenX (out of view, right) and shownX, and
// grows by up to a quarter while the cursor is over it.
struct MenuButton {
    float x = 0;
    float y = 0;
    float hiddenX = 0;
    float shownX = 0;
    float grow = 0;       // 0..1
    float growTarget = 0; // written by the hover test
};

inline constexpr float kButtonSize = 3.25f;

// Button indices of the pages, in the order the hover test tries them.
enum OptionsButton : int16_t { OptionsBack = 0, OptionsHouseSize = 1, OptionsMusicVolume = 2 };
enum BallPageButton : int16_t { BallBack = 0, BallPlay = 1, BallLeftArrow = 2, BallRightArrow = 3 };
// The ball page's PRACTICE tab is hovered after its buttons; its click is taken by its
// own area before them.
inline constexpr int16_t kBallPracticeTab = 4;
// The leave picker's group tabs, likewise, while it shows.
inline constexpr int16_t kSpareGroupTab = 5;
inline constexpr int16_t kSplitGroupTab = 6;

// The menu choice and the hovered button when there is none.
inline constexpr int16_t kNoButton = -1;

// Slide states: the main menu -1 idle, 0 out, 1 in; the pages 0 idle, 1 in, 2 out.
inline constexpr int16_t kMainMenuIdle = -1;
inline constexpr int16_t kMainMenuSlidingOut = 0;
inline constexpr int16_t kMainMenuSlidingIn = 1;
inline constexpr int16_t kPageIdle = 0;
inline constexpr int16_t kPageSlidingIn = 1;
inline constexpr int16_t kPageSlidingOut = 2;

// The title screen's menu geometry and hover state. The page flags, slides and the
// choice live in ScreenState, the cursor in ControlState. The tick side moves
// everything; the renderer draws from it and writes back hoveredButton and the grow
// targets (the hover test below).
struct TitleState {
    std::array<float, 4> menuArc = kMenuArcHidden;
    std::array<float, 4> menuGrow{};
    std::array<float, 4> menuGrowTarget{};
    int16_t hoveredButton = -1; // index in the current menu, -1 none

    MenuButton backButton;
    MenuButton playButton;
    MenuButton leftArrowButton;
    MenuButton rightArrowButton;
    MenuButton houseSizeButton;
    MenuButton musicVolumeButton;
    // Rides with the ball page's Back; its area is kPracticeTab* (game/frame_view.h).
    MenuButton practiceTab;
    // Ride with the "SELECT YOUR BALL" label; areas kLeaveGroupTab* (frame_view.h).
    MenuButton spareGroupTab;
    MenuButton splitGroupTab;
    // Items that only move.
    MenuButton ballPreview;
    MenuButton selectBallLabel;
    MenuButton highScoresTitle;
    std::array<float, 5> highScoreRowX{};
    std::array<float, 5> highScoreRowY{};
};

void initButton(MenuButton& button, float shownX, float y, float offset);
// Eases grow towards growTarget by 0.01 per ms of game time, never past it.
void updateGrow(MenuButton& button, float tickStep);
bool hitTest(const MenuButton& button, float cx, float cy);

// Page layouts: every item at its hidden x, growth 0, the slide-in started. The ball
// page also sets the ball upright for its turning preview.
void openBallPage(GameState& state);
void openOptionsPage(GameState& state);
void openHighScoresPage(GameState& state);

// The main menu at its slide-in start: every main button hidden, no growth.
void resetMainMenu(GameState& state);

// One tick of the page and main-menu slides, growth and the ball preview's turn.
void updateTitleMenus(GameState& state);

// A left click on the title screen acts on the hovered button of the open page (or of
// the main menu). ballCount is the number of ball designs found at start-up.
void titleMenuClick(GameState& state, Audio& audio, int ballCount);
// A right click on the title: on the options page it steps the hovered option down,
// the way a left click steps it up. Elsewhere it does nothing.
void titleMenuRightClick(GameState& state, Audio& audio);
// The ball design player p bowls with: the first player's is the ball page's saved
// choice, so a game of one chooses as it always has.
int16_t& playerBallDesign(GameState& state, int player);
int16_t playerBallDesign(const GameState& state, int player);
// The typed keys taken once a tick on the title: into the name being edited, Enter
// ending it; dropped when no name is being edited.
void takeTypedName(GameState& state);
// The name being typed, if any, made final.
void finishNameEntry(GameState& state);

// The leave the picker shows (practiceLeaves()'s entry at practiceChoice).
const PracticeLeave& pickedLeave(const GameState& state);

// The options page's music volume applies to the title music at once.
void applyTitleMusicVolume(const GameState& state, Audio& audio);

// The renderer's hover test, once per drawn frame on the title screen: which button is
// under the cursor, the grow targets, and ButtonOver when the hovered button changes.
// The main buttons are tested after the open page, so one of them wins.
void updateHover(GameState& state, Audio& audio);
