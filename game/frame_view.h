#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/menu_layout.h"
#include "game/view_states.h"
#include "physics/lane.h"

struct Assets;
struct GameState;
class Audio;
class Ms3dModel;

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

// The high-score page's figures side: the lines already in words, the chart's values.
inline constexpr int kStatsLines = 10;
inline constexpr int kStatsChartGames = 10;
// Where the tab and the arrows stand: the tab in the row of Back, left of it; the
// arrows either side of the name at the top of the figures. Their areas are their own
// (the tab wider than tall, the arrows small), not the menus' square; the
// arrows are the menus' arrow models, 3.25 square, drawn at kStatsArrowSize.
inline constexpr float kStatsTabGap = 4.0f; // the tab's left edge this far left of Back's
inline constexpr float kStatsTabWidth = 3.5f;
inline constexpr float kStatsTabHeight = 1.3f;
inline constexpr float kStatsTabDrop = 0.975f; // below the top of Back's square
inline constexpr float kStatsArrowSize = 1.25f;
inline constexpr float kStatsPreviousX = 0.0f;
inline constexpr float kStatsNextX = 12.0f;
inline constexpr float kStatsArrowY = 5.1f;

inline constexpr float kStatsArrowModelSize = 3.25f;

struct StatsLineView {
    std::array<char, 16> label{}; // zero-terminated, in the glyphs' characters
    std::array<char, 12> value{};
};
struct StatsPageView {
    int16_t open = 0;
    float slideX = 0; // the table's rows' slide: the figures come and go with them
    ButtonView tab, previousName, nextName;
    int16_t showArrows = 0; // more than one name to choose from
    std::array<char, 16> name{};
    int16_t lineCount = 0;
    std::array<StatsLineView, kStatsLines> lines{};
    int16_t chartCount = 0; // the last games' totals, oldest first
    std::array<int16_t, kStatsChartGames> chartTotals{};
};

// The ball page's players panel in title units, below the left arrow where the page has
// nothing else: the players count with its two small arrows, then a row for each
// player's name. The clicks and the drawing both place it by these.
inline constexpr float kPanelLeft = -13;
inline constexpr float kPanelTop = -3.2f;
inline constexpr float kPanelTextHeight = 1;
inline constexpr float kPanelRowStep = 1.4f;
inline constexpr float kPanelArrowSize = 1;
inline constexpr float kPanelArrowScale = kPanelArrowSize / 3.25f; // of the buttons' 3.25 squares
inline constexpr float kPanelFewerX = kPanelLeft + 5.6f; // after "PLAYERS"
inline constexpr float kPanelCountX = kPanelFewerX + 1.25f;
inline constexpr float kPanelMoreX = kPanelCountX + 1.0f;
inline constexpr float kPanelNameX = kPanelLeft + 1.4f;
inline constexpr float kPanelNameWidth = 8.4f; // twelve of the letters' 0.7-high cells
inline float panelNameTop(int player) { return kPanelTop - kPanelRowStep * static_cast<float>(player + 1); }

// The ball page's PRACTICE tab, right of BACK in its row and sliding with it; its area
// is its own, wider than tall, like the STATS tab's.
inline constexpr float kPracticeTabGap = 3.5f; // the tab's left edge this far right of Back's
inline constexpr float kPracticeTabWidth = 4.1f;
inline constexpr float kPracticeTabHeight = 1.3f;
inline constexpr float kPracticeTabDrop = 0.975f; // below the top of Back's square

// The leave picker's group tabs in its label's place, over the board: SPARES and SPLITS,
// each a jump to its group's first leave, the shown leave's group lit. They ride with
// the label, their areas their own, the size of the STATS tab.
inline constexpr float kLeaveGroupTabWidth = 3.5f;
inline constexpr float kLeaveGroupTabHeight = 1.3f;
inline constexpr float kSpareGroupTabX = 0.85f; // left edges from the label's
inline constexpr float kSplitGroupTabX = 4.65f;
inline constexpr float kLeaveGroupTabRise = 0.4f; // tops above the label's

// A leave as the picker and the HUD draw it. Practice leaves have no fallen pins:
// every pin outside them was gone before the throw.
struct LeaveView {
    std::string name; // "3-6-10"
    uint16_t pins = 0; // standing, bit n - 1 for pin n
    int16_t split = 0;
    uint16_t fell = 0; // knocked down by the delivery itself
};

// The lane's boards, numbered 1..39 from its right-hand edge (+x) as bowlers count
// them; the lane spans the ball centre's x range, so a board is 42/39 wide.
inline constexpr int kLaneBoards = 39;
inline constexpr float kLaneBoardWidth = 2 * lane::kEdgeX / kLaneBoards;
// The celebration panel over the lane while it shows: its kind (None otherwise), how
// long it has shown, the player it names (empty with one player) and, at game over,
// the final total and whether it makes the high-score table.
struct CelebrationView {
    int16_t kind = CelebrationNone; // a CelebrationKind
    float ageSeconds = 0;
    std::string player;
    int16_t total = -1;
    int16_t newHighScore = 0;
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
    std::array<float, 4> menuArc = kMenuArcShown;
    std::array<float, 4> menuGrow{};
    ButtonView backButton, playButton, leftArrowButton, rightArrowButton, houseSizeButton, musicVolumeButton;
    ButtonView highScoresTitle, selectBallLabel, ballPreview;
    std::array<float, 5> highScoreRowX{};
    std::array<float, 5> highScoreRowY{};
    int16_t houseSize = 1;
    int16_t musicVolume = 2;
    int16_t ballChoice = 0;
    int16_t newHighScoreIndex = -1;
    std::array<ScoreSheetView, 5> highScores{};
    StatsPageView statsPage;
    int16_t practicePicking = 0; // the ball page shows the leave picker
    ButtonView practiceTab;
    ButtonView spareGroupTab, splitGroupTab;
    LeaveView pickedLeave;

    // The players: the ball page's panel, the HUD's sheets, the game-over order and the
    // high scores' names.
    int16_t playerCount = 1;
    int16_t currentPlayer = 0;
    int16_t selectedPlayer = 0; // the ball page's arrows choose this player's ball
    int16_t editingPlayer = -1; // whose name is being typed, -1 none
    float playersPanelShift = 0; // the panel slides with the ball page's label
    std::array<std::string, 4> playerNames;
    std::array<ScoreSheetView, 4> playerSheets{}; // the live sheet for the player bowling
    std::array<int16_t, 4> finishOrder{};        // the players, best total first
    std::array<std::string, 5> highScoreNames;

    // Game HUD.
    int16_t hintState = HintNone; // a HintImage
    float hintClickPhase = 0;
    float hintSwayPhase = 0;
    float scoreboardSlide = 0;
    ScoreSheetView scoreSheet{};
    int16_t gameComplete = 0;
    // Practice in place of a game: the leave and the session's count, drawn in place
    // of the score sheet.
    int16_t practiceActive = 0;
    LeaveView practiceLeave;
    int32_t practiceMade = 0;
    int32_t practiceMissed = 0;
    // A game's last recorded delivery, from its record until the next ball leaves the
    // hand.
    int16_t leaveShown = 0;
    LeaveView leave;

    // Game scene. The 3D scene reads only the fields from cameraX to ballBoardX (and the
    // house size): the renderer keeps its picture while those bytes repeat.
    float cameraX = 10;
    float cameraY = -15;
    float cameraZ = -929;
    float cameraPitch = 15;
    int16_t throwPhase = ThrowPositioning; // a ThrowPhase
    float aimX = 0;
    float aimZ = 565;
    float power = 0;
    float spin = 0;
    float aimAngle = 0; // refreshed just before the copy while the power or spin meter runs
    int16_t shadowMode = 1;
    int16_t showCollisionSpheres = 0;
    int16_t shiftHeld = 0;
    int16_t ballInHand = 0;
    float bowlerX = 0;
    float bowlerZ = 929;
    float bowlerAlpha = 1; // 0 while the camera is within reach of his body
    float setterHeight = 30;
    float sweeperHeight = 30;
    float sweeperZ = 20;
    int16_t ballReturnStage = BallReturnTaken; // a BallReturnStage
    float ballReturnLift = 0;
    float ballReturnRoll = 0;
    float ballReturnSpin = 0;
    float returnWheelAngle = 0;
    int16_t fetchingBall = 0;
    int16_t reactionState = ReactionNone; // a ReactionState
    int16_t ballCleared = 0;
    BallState ball;
    std::array<Pin, 10> pins{};
    std::array<GutterStep, 90> gutterPath{};

    // Lining up: the ball's board (1..39 from the right-hand edge, 0 while not lining
    // up) and that board's centre x, where the marker is drawn.
    int16_t ballBoard = 0;
    float ballBoardX = 0;
    // A key's new setting for a moment ("SHADOW OFF"); empty none.
    std::string toastText;
    CelebrationView celebration;
};

// Nearer the bowler than this camera z, the bowler's end (bowler, ball return, red
// lights) is drawn; further down the lane it is out of view.
inline constexpr float kBowlerEndCameraZ = -641;
inline bool bowlerEndInView(float cameraZ) { return cameraZ < kBowlerEndCameraZ; }

// The scene's eye as the renderer places it: the look-at eye stands kEyeDistance in
// front of the origin at kEyeHeight, the scene is turned down by the pitch about that
// origin, then moved by the camera's offsets (while the meters run, by the throw's
// fixed ones, so the view stays on the foul line).
inline constexpr float kEyeHeight = 25;
inline constexpr float kEyeDistance = 90;
inline constexpr float kThrowViewY = 20;
inline constexpr float kThrowViewZ = 240;

struct ScenePoint {
    float x = 0, y = 0, z = 0;
};
struct SceneOffset {
    float y = 0, z = 0;
};
SceneOffset sceneOffset(float cameraY, float cameraZ, int16_t throwPhase);
// Where the eye stands in the lane's frame.
ScenePoint sceneEye(float cameraX, float cameraY, float cameraZ, float pitch, int16_t throwPhase);

// Every bowler model in every frame of its animation stays inside this box about the
// spot he stands on (bowlerX, 0, bowlerZ), in the lane's frame (he is drawn turned to
// face the pins); tests/game/bowler_fade_test.cpp holds the models to it.
struct BowlerBody {
    float minX, maxX, minY, maxY, minZ, maxZ;
};
inline constexpr BowlerBody kBowlerBody{-30, 35, -1, 81, -31, 28};
// The eye's distance to that box, 0 inside it.
float distanceToBowler(ScenePoint eye, float bowlerX, float bowlerZ);
// 1 while the eye is further than kBowlerFadeFar from his body, 0 nearer than
// kBowlerFadeNear (so the near plane never cuts into him), smooth between.
inline constexpr float kBowlerFadeNear = 4;
inline constexpr float kBowlerFadeFar = 30;
float bowlerAlphaAt(float distance);

// Which of the six bowler models the scene shows, or none while the camera is down the
// lane. The game logic times the reaction's voice line by the model drawn, so the
// renderer, the frame results and the headless driver all ask this one rule.
enum class BowlerShown { None, Fetching, FetchingNoBall, WithBall, Cheer, Letdown, Bowler };

// The values the rule reads, named as in the frame view.
struct BowlerScene {
    float cameraZ = -929;
    int16_t fetchingBall = 0;
    int16_t ballReturnStage = BallReturnTaken; // a BallReturnStage
    int16_t ballInHand = 0;
    int16_t reactionState = ReactionNone; // a ReactionState
    int16_t ballCleared = 0; // the delivery cleared the deck: the cheer, else the letdown
};

BowlerShown bowlerModelShown(const BowlerScene& scene);
// The reaction to a recorded delivery, started and voiced by the game logic.
inline BowlerShown reactionShown(int16_t ballCleared)
{
    return ballCleared == 1 ? BowlerShown::Cheer : BowlerShown::Letdown;
}
BowlerScene bowlerSceneOf(const FrameView& view);
BowlerScene bowlerSceneOf(const GameState& state);
// The model drawn for it; nullptr for None.
Ms3dModel* bowlerModelFor(BowlerShown shown, Assets& assets);
inline bool isReaction(BowlerShown shown) { return shown == BowlerShown::Cheer || shown == BowlerShown::Letdown; }

// What a drawn frame hands back to the game logic.
struct FrameResults {
    bool reactionModelDrawn = false; // the bowler's cheer or slump, whose cue frame starts its voice line
};

// The renderer's own values that outlive a frame.
struct RendererState {
    std::array<Pin, 10> pinSnapshot{};
    // While the 3D scene repeats from one frame to the next, its picture is kept in a
    // texture and drawn in one quad under the HUD (off for benchmarks that time the scene).
    bool reuseStillScene = true;
    std::vector<uint8_t> lastSceneKey;
    uint32_t sceneCopyTexture = 0;
    bool sceneCopied = false;
};

// Under the state lock, before the copy: the frame's own pass of the game logic on the
// live state. On the title screen the hover test (which button is under the cursor,
// the grow targets, ButtonOver on a change); in a game the aim angle of the power and
// spin meters, so the arrow drawn is the direction the throw takes.
void prepareFrame(GameState& state, Audio& audio);
// The one place that knows which record holds each value the renderer reads.
FrameView takeFrameView(const GameState& state);
// Under the state lock, after drawing: the reaction's voice line once its model has
// reached the cue frame.
void applyFrameResults(GameState& state, Assets& assets, Audio& audio, const FrameResults& results);
