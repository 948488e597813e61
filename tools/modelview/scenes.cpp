#include "scenes.h"

#include "png.h"

#include "models/gl_canvas.h"
#include "models/ms3d_model.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <cmath>
#include <iostream>
#include <map>
#include <memory>

namespace fs = std::filesystem;

namespace {

// What the scene shows; the names follow the game's state.
struct SceneState {
    float cameraX = 10, cameraY = -15, cameraZ = -929, cameraPitch = 15;
    int throwPhase = 0;
    float ballX = 10, ballY = 4, ballZ = 929;
    bool ballOnLane = false;   // drawn by drawBall at (ballX, ballY, ballZ)
    bool ballOnReturn = true;  // resting at the rack's end stop
    float aimX = 0, aimZ = 577, power = 0.7f, spin = 60;
    int houseSize = 1;
    float setterHeight = 30, sweeperHeight = 30, sweeperZ = 20;
};

SceneState sceneFor(const std::string& name)
{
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
        glRotatef(static_cast<float>(i * 37 % 360), 0, 1, 0);
        m.get("Pin.ms3d").draw(DrawMode::Normal);
        glPopMatrix();
    }
    for (const auto& spot : rack) {
        glPushMatrix();
        glTranslatef(spot[0], 0, spot[1]);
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

    if (s.ballOnLane) drawBall(m, s, s.ballX, s.ballY, s.ballZ, 0);
    if (s.throwPhase != 0) {
        glPushMatrix();
        glTranslatef(s.aimX, 0.1f, s.aimZ);
        m.get("Arrow.ms3d").draw(DrawMode::Normal);
        glPopMatrix();
        drawBall(m, s, s.ballX, s.ballY, 741, 0);
        if (s.throwPhase == 1) {
            float dx = s.ballX - s.aimX, dz = 741 - s.aimZ;
            glPushMatrix();
            glTranslatef(s.ballX, 0.1f, 741);
            for (int i = 0; i < 10; ++i) {
                m.get("GoldDots.ms3d").draw(DrawMode::Normal);
                glTranslatef(-dx / 10, 0, -dz / 10);
            }
            glPopMatrix();
        } else {
            double aimAngle = std::atan((s.ballX - s.aimX) / (741 - s.aimZ)) * 57.3;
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

std::vector<std::string> sceneNames() { return {"bowler", "aim", "power", "deck", "sweep", "house"}; }

int drawScene(const std::string& scene, const fs::path& gameFolder, const std::string& out, int width, int height)
{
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
