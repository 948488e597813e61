#pragma once
#include <vector>

#include "game/frame_view.h"

struct Assets;
struct FrameView;
struct FrameResults;
struct RendererState;
struct ButtonView;
struct ScoreSheetView;
struct Quaternion;

// Draws one frame from a view of the game state taken under the state lock: the title
// screen or the game scene with its HUD. The fade is drawn by drawFade once the
// end-of-frame screen change has run. Always returns true: the program ends through
// the quit request.
bool renderFrame(const FrameView& view, Assets& assets, RendererState& own, FrameResults& results);

// The two screens and their parts.
void drawGameScene(const FrameView& view, Assets& assets, RendererState& own, FrameResults& results);
// The game scene, or while it repeats the picture kept of it; either way the modelview
// is left at the scene's eye, where the HUD is placed.
void drawOrReuseGameScene(const FrameView& view, Assets& assets, RendererState& own, FrameResults& results);
// A game begins from the title with the ball models dressed anew, which no view field
// shows: the title lets go of the kept picture.
void forgetKeptScene(RendererState& own);
void loadSceneEye(const FrameView& view);
// From the eye to the lane's frame, where the scene's models are placed.
void turnToSceneFrame(const FrameView& view);
// The turning ball return wheels in the lane's frame, those the scene draws: they turn
// all the time, so a kept picture is redrawn around them.
std::vector<ScenePoint> returnWheelCentres(const FrameView& view);
void drawGameHud(const FrameView& view, Assets& assets);
// The celebration panel over the lane while the view has one.
void drawCelebration(const FrameView& view, Assets& assets);
void drawTitleScreen(const FrameView& view, Assets& assets);
void drawBall(const FrameView& view, Assets& assets, float x, float y, float z, float lift);
void drawScoreSheet(Assets& assets, float x, float y, float z, float scale, bool gold, const ScoreSheetView& sheet);
// The black quad over the whole view: the picture is multiplied by 1 - alpha.
void drawFade(float fadeAlpha);

// Multiplies the current matrix by the rotation.
void applyRotation(const Quaternion& q);
