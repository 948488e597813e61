#pragma once
#include <array>
#include <cstdint>

#include "physics/lane_state.h"

struct GameState;
class Audio;

// Everything one frame draws, taken from the game state in one go under the state lock,
// so the frame is drawn from one moment while the tick goes on with the live state.
struct ButtonView {
    float x = 0; // top-left corner
    float y = 0;
    float grow = 0;
};

struct ScoreSheetView {
    std::array<int16_t, 10> totals{};
    std::array<int16_t, 21> marks{};
    std::array<int16_t, 21> splits{};
};

struct FrameView {
    // Screens and the fade.
    int16_t onTitle = 1;
    float fadeAlpha = 0;

    // Title screen.
    float titleWobblePhase = 0;
    float titleScroll = 0;
    float titlePinAngle = 0;
    float cursorX = 10;
    float cursorY = -8;
    int16_t optionsOpen = 0;
    int16_t highScoresOpen = 0;
    int16_t ballPageOpen = 0;
    std::array<float, 4> menuArc{5.425f, 6.725f, 7.9f, 9.0f};
    std::array<float, 4> menuGrow{};
    ButtonView backButton, playButton, leftArrowButton, rightArrowButton, houseSizeButton, musicVolumeButton;
    ButtonView highScoresTitle, selectBallLabel, ballPreview;
    std::array<float, 5> highScoreRowX{};
    std::array<float, 5> highScoreRowY{};
    int16_t houseSize = 1;
    int16_t musicVolume = 2;
    int16_t ballChoice = 0;
    int16_t hoveredButton = -1;
    int16_t newHighScoreIndex = -1;
    std::array<ScoreSheetView, 5> highScores{};

    // Game HUD.
    int16_t hintState = 0;
    float hintClickPhase = 0;
    float hintSwayPhase = 0;
    float scoreboardSlide = 0;
    ScoreSheetView scoreSheet{};
    int16_t gameComplete = 0;

    // Game scene.
    float cameraX = 10;
    float cameraY = -15;
    float cameraZ = -929;
    float cameraPitch = 15;
    int16_t throwPhase = 0;
    float aimX = 0;
    float aimZ = 565;
    float power = 0;
    float spin = 0;
    int16_t shadowMode = 1;
    int16_t showCollisionSpheres = 0;
    int16_t shiftHeld = 0;
    int16_t ballInHand = 0;
    float bowlerX = 0;
    float bowlerZ = 929;
    float setterHeight = 30;
    float sweeperHeight = 30;
    float sweeperZ = 20;
    int16_t ballReturnStage = 0;
    float ballReturnLift = 0;
    float ballReturnRoll = 0;
    float ballReturnSpin = 0;
    float returnWheelAngle = 0;
    int16_t fetchingBall = 0;
    int16_t reactionState = 0;
    int16_t ballCleared = 0;
    BallState ball;
    std::array<Pin, 10> pins{};
    std::array<GutterStep, 90> gutterPath{};
};

// What a frame hands back to the game logic, applied under the state lock.
enum class VoiceLine : uint8_t { None, Excitement, Letdown, Endgame };

struct FrameResults {
    bool onTitle = false;      // the hover values below were computed
    int16_t hoveredButton = -1;
    std::array<float, 4> pageGrowTargets{}; // in the open page's test order
    std::array<float, 4> menuGrowTargets{};
    bool buttonOverSound = false;

    bool aimAngleWritten = false;
    float aimAngle = 0;

    VoiceLine voiceLine = VoiceLine::None;
    int endgameSound = 0; // the Endgame sound of a finished game
};

// The renderer's own values that outlive a frame: those the game state does not hold
// yet are kept here until the menu logic gives them a place.
struct RendererState {
    std::array<Pin, 10> pinSnapshot{};
    int16_t hoveredButton = -1;
    std::array<float, 4> pageGrowTargets{};
    std::array<float, 4> menuGrowTargets{};
    float aimAngle = 0;
};

// The one place that knows which record holds each value the renderer reads.
FrameView takeFrameView(const GameState& state, const RendererState& own);
// Writes a frame's results into the game state (the voice line takes its random pick
// and plays here, so the generator and the sounds are only touched under the lock).
void applyFrameResults(GameState& state, RendererState& own, const FrameResults& results, Audio& audio);
