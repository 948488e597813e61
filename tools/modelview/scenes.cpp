/*
 * Draws lane scenes from the model files with its own fixed-function OpenGL code and saves them as
 * PNGs. A SceneState describes one moment; sceneFor fills it for a named scene, and
 * drawBowlerTiles fills six of them for the bowler's fetch or approach. The inner drawScene turns
 * a state into drawing calls, taking models from a SceneModels cache that loads each file on first
 * use. The canvas has to exist before that cache is used, because loading a model also loads its
 * textures.
 */
#include "scenes.h"

#include "png.h"

#include "models/gl_canvas.h"
#include "models/ms3d_model.h"
#include "models/timer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <map>
#include <memory>

namespace fs = std::filesystem;

namespace {

// What the scene shows; the names follow the game's state.
struct SceneState {
    // The camera values are the shift applied to the world, not the eye's place, so cameraZ is
    // negative when the view stands far back, near the bowler.
    float cameraX = 10, cameraY = -15, cameraZ = -929, cameraPitch = 15;
    int throwPhase = 0;
    float ballX = 10, ballY = 4, ballZ = 929;
    bool ballOnLane = false;   // drawn by drawBall at (ballX, ballY, ballZ)
    bool ballOnReturn = true;  // resting at the rack's end stop
    float aimX = 0, aimZ = 577, power = 0.7f, spin = 60;
    int houseSize = 1;
    float setterHeight = 30, sweeperHeight = 30, sweeperZ = 20;
    // The bowler as the renderer places him, posed at a frame of one of his models.
    std::string bowlerFile;
    int bowlerFrame = 0;
    float bowlerX = 0, bowlerZ = 929;
};

SceneState sceneFor(const std::string& name)
{
    // A name not listed below, bowler among them, keeps the defaults: the view from the approach
    // with the ball on the return.
    SceneState s;
    if (name == "aim") {
        s.throwPhase = 1;
        s.ballOnReturn = false;
        s.ballX = 8;
        s.aimX = -4;
    } else if (name == "power") {
        s.throwPhase = 3;
        s.ballOnReturn = false;
        s.ballX = 8;
        s.aimX = -4;
    } else if (name == "deck") {
        s.cameraX = 0, s.cameraY = 0, s.cameraZ = -20;
        s.ballOnReturn = false;
        s.ballOnLane = true;
        s.ballX = 3, s.ballZ = 34;
    } else if (name == "sweep") {
        s.cameraX = 0, s.cameraY = 0, s.cameraZ = -20;
        s.ballOnReturn = false;
        s.sweeperHeight = 0, s.sweeperZ = 8;
        s.setterHeight = 4;
    } else if (name == "house") {
        s.houseSize = 4;
    }
    return s;
}

class SceneModels {
public:
    SceneModels(const fs::path& gameFolder) : data_(gameFolder / "data") {}
    // Loads a file once and returns the cached model afterwards. The map holds pointers, so a
    // reference stays valid when more models are added. A file that fails to load is cached as
    // well and isn't tried again.
    Model& get(const std::string& file)
    {
        auto found = models_.find(file);
        if (found != models_.end()) return *found->second;
        auto model = std::make_unique<Ms3dModel>();
        model->load((data_ / file).string(), reportToStandardError);
        model->loadTextures(data_);
        Model& ref = *model;
        models_.emplace(file, std::move(model));
        return ref;
    }

private:
    fs::path data_;
    std::map<std::string, std::unique_ptr<Ms3dModel>> models_;
};

// The game's render state: two lights, the second one 250 above the viewer.
void setUpRenderState(int width, int height)
{
    glViewport(0, 0, width, height);
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glClearColor(0, 0, 0, 0.5f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_NORMALIZE);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, static_cast<double>(width) / height, 1, 1200);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const GLfloat ambient[4] = {0.5f, 0.5f, 0.5f, 1}, diffuse[4] = {1, 1, 1, 1}, position[4] = {0, 250, 0, 1};
    glLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
    // Has to be set while the modelview matrix is the identity; after a camera transform the light
    // would be fixed to the scene instead of the viewer.
    glLightfv(GL_LIGHT1, GL_POSITION, position);
    glEnable(GL_LIGHT1);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
}

void drawBall(SceneModels& m, const SceneState& s, float x, float y, float z, float lift)
{
    glPushMatrix();
    glTranslatef(x, y + lift, z);
    glPushMatrix();
    // Cancels lift, so the shadow stays 4 below y however high the ball is raised.
    glTranslatef(0, -4 - lift, 0);
    m.get("BallShadow.ms3d").draw(DrawMode::Normal);
    glPopMatrix();
    glPushMatrix();
    glRotatef(-30, 1, 0, 0); // a rolling orientation, so the holes show
    glRotatef(-50, 0, 1, 0);
    m.get("Ball.ms3d").draw(DrawMode::Normal);
    glPopMatrix();
    glPushMatrix();
    glRotatef(45 - s.cameraPitch, 1, 0, 0);
    glRotatef(x * 0.5f, 0, 0, 1);
    m.get("BallShine.ms3d").draw(DrawMode::Additive);
    glPopMatrix();
    glPopMatrix();
}

void drawPins(SceneModels& m)
{
    static const std::array<std::array<float, 2>, 10> rack{{{0, -2}, {-6, -10}, {6, -10}, {-12, -18}, {0, -18},
        {12, -18}, {-18, -26}, {-6, -26}, {6, -26}, {18, -26}}};
    for (size_t i = 0; i < rack.size(); ++i) {
        glPushMatrix();
        glTranslatef(0, 7.5f, 0);
        glTranslatef(rack[i][0], 0, rack[i][1]);
        // Multiples of 37 degrees, 0 to 333, give each pin its own turn while the picture stays
        // the same on every run.
        glRotatef(static_cast<float>(i * 37 % 360), 0, 1, 0);
        m.get("Pin.ms3d").draw(DrawMode::Normal);
        glPopMatrix();
    }
    for (const auto& spot : rack) {
        glPushMatrix();
        glTranslatef(spot[0], 0, spot[1]);
        // Scaling y to 0 presses the model flat onto the lane plane; the sweeper and the bowler
        // get their shadows the same way.
        glScalef(1, 0, 1);
        m.get("PinShadow.ms3d").draw(DrawMode::Normal);
        glPopMatrix();
    }
}

void drawScene(SceneModels& m, const SceneState& s)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    gluLookAt(s.cameraX, 25, 90, s.cameraX, 25, 0, 0, 1, 0);
    glPushMatrix();
    glRotatef(s.cameraPitch, 1, 0, 0);
    // During a throw the height is fixed at 20 and the view moves 240 along z: -929 becomes -689.
    if (s.throwPhase == 0)
        glTranslatef(0, s.cameraY, s.cameraZ);
    else
        glTranslatef(0, 20, s.cameraZ + 240);

    drawPins(m);
    if (s.setterHeight < 30) {
        glPushMatrix();
        glTranslatef(0, s.setterHeight, -2.25f);
        m.get("PinSetter.ms3d").draw(DrawMode::Normal);
        glPopMatrix();
    }
    if (s.sweeperHeight < 30) {
        glPushMatrix();
        glTranslatef(0, s.sweeperHeight + 0.25f, s.sweeperZ);
        m.get("PinSweeper.ms3d").draw(DrawMode::Normal);
        glTranslatef(0, -(s.sweeperHeight + 0.25f), 0);
        glScalef(1, 0, 1);
        m.get("PinSweeper.ms3d").draw(DrawMode::Black);
        glPopMatrix();
    }
    // Things at the bowler's end are drawn only when the view stands back there: the default -929
    // passes, the -20 of deck and sweep doesn't.
    bool nearBowler = s.cameraZ < -641;
    if (nearBowler) {
        glPushMatrix();
        glTranslatef(34.6f, 0, 859);
        for (int i = 0; i < 10; ++i) m.get("RedLight" + std::to_string(i) + ".ms3d").draw(DrawMode::Normal);
        glTranslatef(0, 10.75f, 7.5f);
        glPushMatrix();
        glRotatef(40, 1, 0, 0);
        m.get("BallReturnWheel.ms3d").draw(DrawMode::Normal);
        glPopMatrix();
        if (s.ballOnReturn) {
            glTranslatef(0, 8, 68);
            m.get("Ball.ms3d").draw(DrawMode::Normal);
            glRotatef(28, 0, 0, 1);
            m.get("BallShine.ms3d").draw(DrawMode::Additive);
        }
        glPopMatrix();
    }
    glPushMatrix();
    glTranslatef(0, -0.25f, 0);
    m.get("Lane.ms3d").draw(DrawMode::Normal);
    for (int side : {-1, 1}) {
        // houseSize counts the extra lanes on each side, 132 apart, with a wall one step further.
        // Size 1 puts lanes at 132 and walls at 264; size 4 ends at 528 and 660.
        for (int k = 1; k <= s.houseSize; ++k) {
            glPushMatrix();
            glTranslatef(static_cast<float>(side * 132 * k), 0, 0);
            m.get("Lane.ms3d").draw(DrawMode::Normal);
            glPopMatrix();
            if (nearBowler) {
                glPushMatrix();
                glTranslatef(static_cast<float>(side * 132 * k) + 34.6f, 10.75f, 866.5f);
                m.get("BallReturnWheel.ms3d").draw(DrawMode::Normal);
                glPopMatrix();
            }
        }
        glPushMatrix();
        glTranslatef(static_cast<float>(side * 132 * (s.houseSize + 1)), 0, 0);
        m.get(side < 0 ? "Lane_LeftWall.ms3d" : "Lane_RightWall.ms3d").draw(DrawMode::Normal);
        glPopMatrix();
    }
    glPopMatrix();

    if (nearBowler && !s.bowlerFile.empty()) {
        Model& bowler = m.get(s.bowlerFile);
        GameClock clock;
        bowler.setTimer(std::make_unique<GameTimeTimer>(clock));
        // Rounded up so the time doesn't fall short of the frame: frame 5 at 30 a second is 166.67
        // ms, and 166 would still belong to frame 4. The floor of 1 on the rate avoids a division
        // by zero.
        clock.nowMs = static_cast<int64_t>(std::ceil(s.bowlerFrame * 1000.0 / std::max(1.0f, bowler.animationFps)));
        bowler.advanceAnimation();
        glPushMatrix();
        glTranslatef(s.bowlerX, 0, s.bowlerZ);
        glPushMatrix();
        glScalef(1, 0, 1);
        glRotatef(180, 0, 1, 0);
        bowler.draw(DrawMode::Black);
        glPopMatrix();
        glRotatef(180, 0, 1, 0);
        bowler.draw(DrawMode::Normal);
        glPopMatrix();
        // The clock is local to this block, so the cached model mustn't keep a timer that refers
        // to it.
        bowler.setTimer(std::make_unique<PerformanceTimer>());
    }
    if (s.ballOnLane) drawBall(m, s, s.ballX, s.ballY, s.ballZ, 0);
    if (s.throwPhase != 0) {
        glPushMatrix();
        glTranslatef(s.aimX, 0.1f, s.aimZ);
        m.get("Arrow.ms3d").draw(DrawMode::Normal);
        glPopMatrix();
        drawBall(m, s, s.ballX, s.ballY, 741, 0);
        if (s.throwPhase == 1) {
            // Ten dots run from the ball towards the aim point, the last a tenth short of it. In
            // the aim scene dx is 12 and dz 164, so each step is -1.2 in x and -16.4 in z.
            float dx = s.ballX - s.aimX, dz = 741 - s.aimZ;
            glPushMatrix();
            glTranslatef(s.ballX, 0.1f, 741);
            for (int i = 0; i < 10; ++i) {
                m.get("GoldDots.ms3d").draw(DrawMode::Normal);
                glTranslatef(-dx / 10, 0, -dz / 10);
            }
            glPopMatrix();
        } else {
            // 57.3 turns radians into degrees. Ball at 8 and aim at -4 give atan(12 / 164), about
            // 4.2 degrees, and a positive turn about y swings -z towards -x, to the aim.
            double aimAngle = std::atan((s.ballX - s.aimX) / (741 - s.aimZ)) * 57.3;
            // Each of the three arrow pieces adds a third of the spin to the turn before it, so
            // with spin 60 they stand at 20, 40 and 60 degrees. Outside phase 3 the arrow is
            // straight.
            double bend = s.throwPhase == 3 ? s.spin * 0.33333334 : 0;
            glPushMatrix();
            glTranslatef(s.ballX, 0.1f, 741);
            glRotated(aimAngle, 0, 1, 0);
            glTranslatef(0, 0, -20);
            glPushMatrix();
            glScalef(1, 1, 18);
            m.get("Power_Sides.ms3d").draw(DrawMode::Normal);
            glPopMatrix();
            glPushMatrix();
            glScalef(1, 1, s.power * 18);
            m.get("Power_Meter.ms3d").draw(DrawMode::Normal);
            glPopMatrix();
            glPushMatrix();
            glTranslatef(0, 0, -18);
            m.get("Arrow_Base.ms3d").draw(DrawMode::Normal);
            for (const char* piece : {"Arrow_Mid.ms3d", "Arrow_Mid.ms3d", "Arrow_Head.ms3d"}) {
                // There is no push here, so each piece continues from where the last one was
                // placed.
                glTranslatef(0, 0, -2.5f);
                glRotated(bend, 0, 1, 0);
                m.get(piece).draw(DrawMode::Normal);
            }
            glPopMatrix();
            m.get("Power_Base.ms3d").draw(DrawMode::Normal);
            glPopMatrix();
        }
    }
    glPopMatrix();
}

} // namespace

// How far the run-up has carried the bowler by a frame of a 30-per-second approach:
// the game's speeds by frame, one physics step every 4 ms.
float runUpTravel(int frame, float fps)
{
    float speed = 0, travelled = 0;
    for (int step = 0;; ++step) {
        // Four milliseconds at 30 frames a second is 0.12 of a frame, so about 8 steps share a
        // frame.
        const int f = static_cast<int>(static_cast<float>(step) * 4.0f / 1000.0f * fps);
        if (f >= frame) return travelled;
        // Speed climbs by gain until it reaches cap; from frame 44 it falls by 0.04 a step
        // instead, so from 0.5 the bowler stands still after about 13 steps.
        const float cap = f < 10 ? 0.1f : f < 20 ? 0.3f : f < 30 ? 0.4f : 0.5f;
        const float gain = f < 10 ? 0.004f : f < 30 ? 0.02f : 0.04f;
        if (f >= 44) speed = std::max(0.0f, speed - 0.04f);
        else if (speed < cap) speed += gain;
        travelled += speed;
        // Ends the loop when fps is 0, where f would stay at 0 for good.
        if (step > 100000) return travelled;
    }
}

// Six moments of the bowler's fetch or approach from the game's camera, tiled.
int drawBowlerTiles(const std::string& scene, const fs::path& gameFolder, const std::string& out, int width, int height)
{
    const bool fetch = scene == "bowler-fetch";
    const std::array<int, 6> frames = fetch ? std::array<int, 6>{0, 5, 9, 10, 20, 30} : std::array<int, 6>{0, 12, 26, 36, 44, 56};
    GlCanvas canvas(width, height, "kegrush-modelview");
    if (!canvas.ok()) {
        std::cerr << "No OpenGL window: " << canvas.error() << "\n";
        return 1;
    }
    SceneModels models(gameFolder);
    const int tileW = width / 3, tileH = height / 2;
    glClearColor(0, 0, 0, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    for (size_t i = 0; i < frames.size(); ++i) {
        const int x0 = static_cast<int>(i % 3) * tileW, y0 = (1 - static_cast<int>(i / 3)) * tileH;
        // The glClear in drawScene ignores the viewport but obeys the scissor; without this each
        // tile would wipe the ones before it.
        glScissor(x0, y0, tileW, tileH);
        setUpRenderState(tileW, tileH);
        glViewport(x0, y0, tileW, tileH);
        SceneState s;
        s.bowlerFrame = frames[i];
        if (fetch) {
            s.bowlerX = 18;
            // The ball changes hands at frame 10: before that it rests on the return and the model
            // without a ball is used, from then on the model holding it. The tiles for frames 9
            // and 10 show the change.
            s.ballOnReturn = frames[i] < 10;
            s.bowlerFile = frames[i] < 10 ? "Bowler_gettingball_NoBall.ms3d" : "Bowler_gettingball.ms3d";
        } else {
            // The camera follows the held ball, 15 behind it.
            s.ballOnReturn = false;
            s.bowlerZ = 929 - runUpTravel(frames[i], models.get("Bowler.ms3d").animationFps);
            s.cameraZ = -(s.bowlerZ + 15);
            s.bowlerFile = frames[i] <= 44 ? "Bowler_with_ball.ms3d" : "Bowler.ms3d";
            // After frame 44 the ball is no longer part of the bowler's model and is drawn on its
            // own, 8 units ahead of him.
            if (frames[i] > 44) {
                s.ballOnLane = true;
                s.ballZ = s.bowlerZ - 8, s.ballX = 10, s.ballY = 4 + 14;
            }
        }
        s.cameraX = s.bowlerX + 10;
        drawScene(models, s);
    }
    glDisable(GL_SCISSOR_TEST);
    if (!writePng(out, width, height, canvas.readPixels())) {
        std::cerr << "Couldn't write " << out << "\n";
        return 1;
    }
    return 0;
}

std::vector<std::string> sceneNames()
{
    // Single views must match the names in sceneFor, which draws its defaults for one it doesn't
    // know.
    return {"bowler", "aim", "power", "deck", "sweep", "house", "bowler-fetch", "bowler-approach"};
}

int drawScene(const std::string& scene, const fs::path& gameFolder, const std::string& out, int width, int height)
{
    // The dash matters: plain bowler is a single view and goes on below.
    if (scene.rfind("bowler-", 0) == 0) return drawBowlerTiles(scene, gameFolder, out, width, height);
    GlCanvas canvas(width, height, "kegrush-modelview");
    if (!canvas.ok()) {
        std::cerr << "No OpenGL window: " << canvas.error() << "\n";
        return 1;
    }
    SceneModels models(gameFolder);
    setUpRenderState(width, height);
    drawScene(models, sceneFor(scene));
    if (!writePng(out, width, height, canvas.readPixels())) {
        std::cerr << "Couldn't write " << out << "\n";
        return 1;
    }
    return 0;
}
