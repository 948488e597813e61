// The title screen: the scrolling background, the overlay, the spinning pin, the open
// page, the main menu on its arc and the cursor. The hover test runs on the live state
// before the frame is copied (prepareFrame).
#include "game/assets.h"
#include "game/frame_view.h"
#include "render/pin_diagram.h"
#include "render/asset_textures.h"
#include "render/render.h"
#include "render/stats_page.h"
#include "render/text.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <cmath>
#include <string>

namespace {
// Pairs a push with a pop through the block's lifetime, so an early return, as in drawBallPage,
// still leaves the matrix stack balanced. Copying is forbidden because each copy would pop once
// more for the same push.
struct MatrixScope {
    MatrixScope() { glPushMatrix(); }
    ~MatrixScope() { glPopMatrix(); }
    MatrixScope(const MatrixScope&) = delete;
    MatrixScope& operator=(const MatrixScope&) = delete;
};

// Grows by up to a quarter while staying centred on its square.
void drawMenuButton(Model& model, float x, float y, float grow)
{
    MatrixScope scope;
    glTranslatef(x, y, 0);
    // The shift moves the corner up and left by half of what the scaling adds to a 4-unit square.
    // At grow 1 the square becomes 5 units wide and its corner moves by 0.5, so the middle stays 2
    // units right of and below x, y.
    glTranslatef(-0.5f * grow, 0.5f * grow, 0);
    glScalef(1 + 0.25f * grow, 1 + 0.25f * grow, 1);
    model.draw();
}

void drawMenuButton(Model& model, const ButtonView& button) { drawMenuButton(model, button.x, button.y, button.grow); }

// Takes only the position from place; its grow is ignored, so what is drawn here never swells
// under the cursor.
void drawAt(Model& model, const ButtonView& place)
{
    MatrixScope scope;
    glTranslatef(place.x, place.y, 0);
    model.draw();
}

void drawBackground(const FrameView& view, Assets& assets)
{
    MatrixScope scope;
    // The sine sways the whole grid by up to 2.5 units to either side, and the scroll moves it
    // down. Without them the rows start at 20, 4 and -12.
    glTranslatef(-25 - 2.5f * std::sin(view.titleWobblePhase), 20 - view.titleScroll, 0);
    for (int row = 0; row < 3; ++row) {
        {
            // Undoes the four column steps, so that the step down to the next row starts from the
            // left edge again.
            MatrixScope tiles;
            for (int column = 0; column < 4; ++column) {
                // The step comes before the draw, so the columns stand at -9, 7, 23 and 39 before
                // the sway.
                glTranslatef(16, 0, 0);
                assets.titleScreenScrollerModel.draw();
            }
        }
        glTranslatef(0, -16, 0);
    }
}

void drawOptionsPage(const FrameView& view, Assets& assets)
{
    // The clamps keep a value outside the range from indexing past the models: a houseSize of 7
    // shows the button at index 4.
    drawMenuButton(assets.houseSizeButtonModels[std::clamp<int>(view.houseSize, 0, 4)], view.houseSizeButton);
    drawMenuButton(assets.backButtonModel, view.backButton);
    drawMenuButton(assets.musicVolumeButtonModels[std::clamp<int>(view.musicVolume, 0, 5)], view.musicVolumeButton);
}

// A row's name stands left of its sheet, right-aligned to it.
void drawHighScoreName(const FrameView& view, Assets& assets, int row)
{
    constexpr float kHeight = 0.8f;
    const std::string& name = view.highScoreNames[row];
    // The name's width must be measured at the height it is drawn with, or its end drifts. With a
    // sheet at x 1 and a name 2 wide, the text starts at -1.3 and ends at 0.7, a gap of 0.3.
    drawText(assets, name, view.highScoreRowX[row] - 0.3f - textWidth(name, kHeight), view.highScoreRowY[row] - 0.25f,
             kHeight);
}

void drawHighScoresPage(const FrameView& view, Assets& assets)
{
    drawAt(assets.highScoresPanelModel, view.highScoresTitle);
    for (int i = 0; i < 5; ++i) {
        // The comparison marks the new score's row; an index outside 0 to 4 marks none.
        drawScoreSheet(assets, view.highScoreRowX[i], view.highScoreRowY[i], 0, 0.09f, i == view.newHighScoreIndex,
                       view.highScores[i]);
        drawHighScoreName(view, assets, i);
    }
    drawMenuButton(assets.backButtonModel, view.backButton);
}

void drawSmall(Model& model, float x, float top)
{
    MatrixScope scope;
    // The move comes before the scaling, so x and top are in the page's units and are not shrunk
    // with the arrow.
    glTranslatef(x, top, 0);
    glScalef(kPanelArrowScale, kPanelArrowScale, 1);
    model.draw();
}

// The players count between its arrows, then each player's name; the small arrow marks
// the player whose ball the big arrows choose, a dash the name being typed.
void drawPlayersPanel(const FrameView& view, Assets& assets)
{
    MatrixScope scope;
    // Everything below inherits this shift, so the panel slides as one piece.
    glTranslatef(view.playersPanelShift, 0, 0);
    // Raises the arrows by half of their extra height over the text, which brings their middles
    // level with the line's.
    const float arrowTop = kPanelTop + 0.5f * (kPanelArrowSize - kPanelTextHeight);
    drawText(assets, "PLAYERS", kPanelLeft, kPanelTop, kPanelTextHeight);
    drawSmall(assets.leftArrowButtonModel, kPanelFewerX, arrowTop);
    drawText(assets, std::to_string(view.playerCount), kPanelCountX, kPanelTop, kPanelTextHeight);
    drawSmall(assets.rightArrowButtonModel, kPanelMoreX, arrowTop);
    // The count is printed as it is, but the rows are held to 1 to 4, so a stray count cannot
    // index past the four names.
    for (int p = 0; p < std::clamp<int>(view.playerCount, 1, 4); ++p) {
        const float top = panelNameTop(p);
        const bool editing = p == view.editingPlayer;
        // The dash goes on a temporary string, so the stored name is unchanged. Editing and
        // selection are tested apart, and one row can show both marks.
        drawText(assets, editing ? view.playerNames[p] + "-" : view.playerNames[p], kPanelNameX, top, kPanelTextHeight);
        if (p == view.selectedPlayer) drawSmall(assets.rightArrowButtonModel, kPanelLeft, top);
    }
}

void drawCentred(Assets& assets, const std::string& text, float centre, float y, float height)
{
    drawText(assets, text, centre - 0.5f * textWidth(text, height), y, height);
}

// Lit while the picker it opens is showing.
void drawPracticeTab(const FrameView& view, Assets& assets)
{
    Model& tab = view.practicePicking == 1 ? assets.practiceTabOnModel : assets.practiceTabModel;
    drawTab(tab, view.practiceTab, kPracticeTabWidth, kPracticeTabHeight);
}

// The leave picker in the ball's place: its group tabs, the leave's name over its pin
// diagram on a board, between the big arrows.
void drawLeavePicker(const FrameView& view, Assets& assets)
{
    constexpr float kSpacing = 1.5f;
    constexpr float kBoardHalfWidth = 3.6f; // the art tool's Board_Leave is 7.2 x 8
    const float centre = view.ballPreview.x + 0.5f;
    const LeaveView& leave = view.pickedLeave;
    const bool split = leave.split == 1;
    drawTab(split ? assets.spareGroupTabModel : assets.spareGroupTabOnModel, view.spareGroupTab, kLeaveGroupTabWidth,
            kLeaveGroupTabHeight);
    drawTab(split ? assets.splitGroupTabOnModel : assets.splitGroupTabModel, view.splitGroupTab, kLeaveGroupTabWidth,
            kLeaveGroupTabHeight);
    drawAt(assets.leaveBoardModel, {centre - kBoardHalfWidth, view.ballPreview.y + 4.45f, 0});
    // The suffix is joined before drawCentred measures the string, so name and suffix are centred
    // together.
    drawCentred(assets, leave.split == 1 ? leave.name + " SPLIT" : leave.name, centre, view.ballPreview.y + 3.95f, 0.8f);
    drawPinDiagram(leave, centre - 0.5f * pinDiagramWidth(kSpacing), view.ballPreview.y + 2.85f, kSpacing);
}

void drawBallPage(const FrameView& view, Assets& assets)
{
    drawPlayersPanel(view, assets);
    drawMenuButton(assets.backButtonModel, view.backButton);
    drawMenuButton(assets.playButtonModel, view.playButton);
    drawPracticeTab(view, assets);
    drawMenuButton(assets.leftArrowButtonModel, view.leftArrowButton);
    drawMenuButton(assets.rightArrowButtonModel, view.rightArrowButton);
    // The tab and the arrows above serve both the picker and the ball choice. Returning here
    // leaves out the label, shadow, ball and shine, whose place the picker takes.
    if (view.practicePicking == 1) {
        drawLeavePicker(view, assets);
        return;
    }
    drawAt(assets.selectBallModel, view.selectBallLabel);
    // Holds the preview's position to the end of the function; shadow, ball and shine are all
    // placed from it, the first two with inner scopes for their own transforms.
    MatrixScope scope;
    glTranslatef(view.ballPreview.x, view.ballPreview.y, 0);
    {
        MatrixScope shadow;
        glTranslatef(0.25f, -0.25f, 0);
        glScalef(2.125f, 2.125f, 2.125f);
        assets.alphaBallShadowModel.draw();
    }
    {
        MatrixScope ball;
        // The rotation stays inside this scope, so the ball turns while its shine does not.
        applyRotation(view.ball.ballOrientation);
        // One clamped index picks both the design and the model, so the two cannot disagree.
        const int choice = std::clamp<int>(view.ballChoice, 0, kMaxBalls - 1);
        wearOnlyBallDesign(assets, choice);
        assets.ballModels[choice].draw();
    }
    // Drawn after the ball, because the shine is added to the colours already there.
    glRotatef(45, 1, 0, 0);
    assets.ballShineModel.draw(DrawMode::Additive);
}

// The first open flag wins, in the order options, high scores, ball page; with none set, nothing
// is drawn. The stats tab is drawn on both sides of the high-score page, so it can turn either
// way.
void drawOpenPage(const FrameView& view, Assets& assets)
{
    if (view.optionsOpen == 1) {
        drawOptionsPage(view, assets);
    } else if (view.highScoresOpen == 1) {
        if (view.statsPage.open == 1) {
            drawStatsPage(view.statsPage, assets);
            // drawHighScoresPage brings its own back button, so only the stats side needs one
            // added here.
            drawMenuButton(assets.backButtonModel, view.backButton);
        } else {
            drawHighScoresPage(view, assets);
        }
        drawStatsTab(view.statsPage, assets);
    } else if (view.ballPageOpen == 1) {
        drawBallPage(view, assets);
    }
}

// The buttons lie on a sine arc; the menus slide them along it by their arc parameter.
void drawMainMenu(const FrameView& view, Assets& assets)
{
    // The order must match menuArc and menuGrow: index 0 places and grows the play button, index 3
    // the quit button.
    Model* models[4] = {&assets.playButtonModel, &assets.highScoresButtonModel, &assets.optionsButtonModel,
                        &assets.quitButtonModel};
    for (int i = 0; i < 4; ++i) {
        const ButtonPosition at = mainButtonPosition(view.menuArc[i]);
        drawMenuButton(*models[i], at.x, at.y, view.menuGrow[i]);
    }
}
} // namespace

void drawTitleScreen(const FrameView& view, Assets& assets)
{
    // Replaces the current matrix, so the modelview stack must be selected and the projection
    // already set. The eye then sits 25 units in front of the page's plane at z 0.
    glLoadIdentity();
    gluLookAt(0, 0, 25, 0, 0, 0, 0, 1, 0);
    drawBackground(view, assets);
    {
        MatrixScope scope;
        glTranslatef(0, 0, 10.65f);
        assets.titleScreenOverlayModel.draw();
    }
    {
        MatrixScope scope;
        glTranslatef(-6.2f, 0.4f, 5.75f);
        // The last rotation given acts on the model first: the pin spins about its own upright
        // axis, and the spinning pin is then leaned 25 degrees clockwise.
        glRotatef(-25, 0, 0, 1);
        glRotatef(view.titlePinAngle, 0, 1, 0);
        assets.pinModel.draw();
    }
    drawOpenPage(view, assets);
    drawMainMenu(view, assets);
    MatrixScope scope;
    glTranslatef(view.cursorX, view.cursorY, 0);
    assets.mouseCursorModel.draw();
}
