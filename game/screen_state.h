#pragma once
#include <cstdint>

// Which title page is open and what the title screen was last asked to do; the few
// values the screen changes between title and game hand over.
struct ScreenState {
    int16_t ballPageOpen = 0;
    int16_t highScoresOpen = 0;
    int16_t optionsOpen = 0;
    // A MainButton, on the ball page a BallPageButton; kNoButton none (menus.h).
    int16_t menuChoice = -1;
    int16_t mainMenuSlide = 1; // kMainMenuIdle, kMainMenuSlidingOut or kMainMenuSlidingIn
    int16_t pageSlide = 0;     // ball and high-score pages: kPageIdle, kPageSlidingIn or kPageSlidingOut
    int16_t optionsSlide = 0;
    int16_t ballTextureSwapPending = 0; // the chosen design goes onto the ball models
    int16_t ballTextureShown = 0;
    int16_t newHighScoreIndex = -1; // row of the last finished game, -1 none
    int16_t finishedGameRanked = 0; // the game on screen has entered the table
};

// The two shot records of the current delivery and a replay in progress.
struct ShotState {
    int16_t replayRequest = 0;
    int16_t replayBackupHeld = 0; // the real game is put aside while a replay runs
};
