#pragma once

struct GameState;
class Audio;

// What the title menus, the high-score table and the shot replay do for the game
// flow. The delivery cycle and the screen changes call them at the points where
// those rules act; until the rules are written they keep only what the cycle itself
// needs (the game-over click's fade, the title's page flags).

// Step 2 of the game logic on the title screen: page and menu animations.
void updateTitleMenus(GameState& state);
// A left click on the title screen.
void titleMenuClick(GameState& state, Audio& audio);
// The click on the game-over panel: the finished game is ranked into the table and
// the title screen will open on the high-score page once the fade is black.
void insertHighScore(GameState& state);
// The high-score page at its slide-in start.
void openHighScoresPage(GameState& state);
// The main menu at its slide-in start, every main button hidden.
void resetMainMenu(GameState& state);

// Shot keys, replays, and the real game restored after a replay has run.
void saveShots(GameState& state);
void loadShotAndReplayPins(GameState& state);
void loadShotAndReplayThrow(GameState& state);
void replayPinsShot(GameState& state);
void replayThrowShot(GameState& state);
void startPendingReplay(GameState& state);
void restoreAfterReplay(GameState& state);
// Both shot records of the new game marked empty.
void invalidateShots(GameState& state);
