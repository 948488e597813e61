// kegrush-modelview: looks at the game's art. Loads one MS3D file (or every model of
// a game folder's manifest), draws it lit and textured at a chosen animation time and
// view, and writes a PNG; --sheet puts many models or frames on one labelled image;
// --info prints what the loader read as JSON without opening a window.
#include "png.h"
#include "scene_picture.h"

#include "game/assets.h"
#include "headless/frame_scenes.h"
#include "models/gl_canvas.h"
#include "models/ms3d_model.h"
#include "render/asset_textures.h"

#include <CLI/CLI.hpp>
#include <GL/gl.h>
#include <GL/glu.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>

namespace fs = std::filesystem;

namespace {

// Command-line values with their defaults. size applies to a single picture, cell and frames to
// sheets, width and height only to --scene.
struct Options {
    std::string file;
    std::string manifest;
    std::string out = "model.png";
    std::string view = "front";
    std::string dataFolder;
    std::string scene;
    std::string game = ".";
    int width = 1024, height = 768;
    double timeMs = 0;
    // Negative means not given, in which case timeMs is used; frame 0 is a valid choice.
    int frame = -1;
    int size = 512;
    int cell = 256;
    int frames = 8;
    bool sheet = false;
    bool info = false;
};

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    // Copies a packed w x h RGB picture with its top left corner at (x0, y0). Nothing is clipped,
    // so the caller must size the image to hold the whole rectangle, as writeSheet does.
    void blit(const std::vector<uint8_t>& src, int w, int h, int x0, int y0)
    {
        for (int y = 0; y < h; ++y) {
            std::copy_n(&src[static_cast<size_t>(y * w) * 3], static_cast<size_t>(w) * 3,
                        &rgb[(static_cast<size_t>(y0 + y) * static_cast<size_t>(width) + static_cast<size_t>(x0)) * 3]);
        }
    }
};

// Labels under the sheet's cells, drawn with FreeType into the image.
class Labeller {
public:
    // If FreeType or the font can't be opened, face_ stays null and draw does nothing: the sheet
    // is still written, just without labels. The object owns both handles and must not be copied,
    // or the destructor would free them twice.
    Labeller()
    {
        if (FT_Init_FreeType(&library_) != 0) return;
        if (FT_New_Face(library_, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &face_) != 0) face_ = nullptr;
        if (face_) FT_Set_Pixel_Sizes(face_, 0, 13);
    }
    ~Labeller()
    {
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }
    // Each byte is looked up as one character code, so labels should be ASCII. Pixels at maxX and
    // beyond are skipped, which keeps a long name out of the next cell.
    void draw(Image& image, const std::string& text, int x, int baseline, int maxX) const
    {
        if (!face_) return;
        for (char c : text) {
            if (FT_Load_Char(face_, static_cast<unsigned char>(c), FT_LOAD_RENDER) != 0) continue;
            const FT_GlyphSlot g = face_->glyph;
            for (unsigned row = 0; row < g->bitmap.rows; ++row) {
                for (unsigned col = 0; col < g->bitmap.width; ++col) {
                    int px = x + g->bitmap_left + static_cast<int>(col);
                    int py = baseline - g->bitmap_top + static_cast<int>(row);
                    if (px < 0 || px >= maxX || py < 0 || py >= image.height) continue;
                    uint8_t v = g->bitmap.buffer[row * static_cast<unsigned>(g->bitmap.pitch) + col];
                    uint8_t* p = &image.rgb[(static_cast<size_t>(py) * static_cast<size_t>(image.width) + static_cast<size_t>(px)) * 3];
                    // Taking the brighter value blends the glyph's soft edges with the dark
                    // background and never darkens a pixel already drawn.
                    for (int k = 0; k < 3; ++k) p[k] = std::max(p[k], v);
                }
            }
            // Advances are in 1/64 pixel: 512 becomes 8.
            x += static_cast<int>(g->advance.x >> 6);
        }
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

int printInfo(const std::string& path)
{
    Ms3dModel model;
    if (!model.load(path, reportToStandardError)) return 1;
    nlohmann::json materials = nlohmann::json::array();
    for (const Material& m : model.materials) {
        materials.push_back({{"texture", m.textureFilename}, {"alphaMap", m.alphaFilename}});
    }
    nlohmann::json info = {
        {"vertices", model.vertices.size()}, {"triangles", model.triangles.size()},
        {"meshes", model.meshes.size()},     {"materials", materials},
        {"joints", model.joints.size()},     {"animationFps", model.animationFps},
        {"totalFrames", model.totalFrames},  {"totalTime", model.totalTime},
    };
    std::cout << info.dump() << "\n";
    return 0;
}

// Poses the model at a time of its animation on a clock of the viewer's own.
void pose(Model& model, GameClock& clock, double ms)
{
    // The timer has to start at zero on this clock before the clock jumps to ms, so that
    // advanceAnimation sees ms as the elapsed time. Resetting the clock here lets one clock serve
    // any number of poses.
    clock.nowMs = 0;
    model.setTimer(std::make_unique<GameTimeTimer>(clock));
    clock.nowMs = static_cast<int64_t>(std::llround(ms));
    model.advanceAnimation();
    model.animating = false;
}

double frameTime(const Model& model, int frame)
{
    // Frame 15 at 30 frames a second is 500 ms. A model without a frame rate gives 0 rather than a
    // division by zero.
    return model.animationFps > 0 ? frame * 1000.0 / model.animationFps : 0;
}

// Draws the posed model filling the canvas from the chosen side; returns the pixels.
std::vector<uint8_t> render(GlCanvas& canvas, Model& model, const std::string& view)
{
    // The box starts inside out, so the first corner sets both ends. It is measured on skinned
    // corners, so the pose must be set first, and each pose is framed by its own extent.
    Vec3f low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec3f high{-low[0], -low[1], -low[2]};
    bool any = false;
    for (const Mesh& mesh : model.meshes) {
        for (int32_t t : mesh.triangleIndices) {
            for (int k = 0; k < 3; ++k) {
                Vec3f p = model.skinCorner(model.triangles[static_cast<size_t>(t)], k).position;
                for (int a = 0; a < 3; ++a) {
                    low[a] = std::min(low[a], p[a]);
                    high[a] = std::max(high[a], p[a]);
                }
                any = true;
            }
        }
    }
    // Without triangles the box would stay inside out; it collapses to the origin and the radius
    // falls back to 0.001.
    if (!any) low = high = {0, 0, 0};
    double cx = (low[0] + high[0]) / 2.0, cy = (low[1] + high[1]) / 2.0, cz = (low[2] + high[2]) / 2.0;
    // Half the box diagonal is the radius of a sphere around the whole model, so it fits from any
    // side.
    double radius = std::max(1e-3, std::hypot(high[0] - low[0], high[1] - low[1], high[2] - low[2]) / 2.0);
    double dx = 0, dy = 0, dz = 1; // where the camera stands, seen from the model
    if (view == "back") dz = -1;
    else if (view == "left") dx = -1, dz = 0;
    else if (view == "right" || view == "side") dx = 1, dz = 0;
    else if (view == "top") dy = 1, dz = 0;
    else if (view == "three-quarter") dx = 0.6, dy = 0.4, dz = 0.7;
    double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // A sphere of radius r just fits the 30 degree field at r / sin 15, about 3.86 r; the 5
    // percent margin makes it about 4.06 r. The field is vertical, so a canvas narrower than it is
    // high could cut the sides.
    double distance = radius / std::sin(15.0 * M_PI / 180.0) * 1.05;

    glViewport(0, 0, canvas.width(), canvas.height());
    glClearColor(0.25f, 0.27f, 0.3f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(30, static_cast<double>(canvas.width()) / canvas.height(), distance / 100, distance + radius * 4);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // From the top the camera looks along the y axis, which can't also be its up direction, so -z
    // points up instead.
    gluLookAt(cx + dx / length * distance, cy + dy / length * distance, cz + dz / length * distance, cx, cy, cz, 0,
              view == "top" ? 0 : 1, view == "top" ? -1 : 0);
    const GLfloat light[4] = {0.4f, 0.7f, 1.0f, 0};
    const GLfloat white[4] = {1, 1, 1, 1};
    const GLfloat ambient[4] = {0.35f, 0.35f, 0.35f, 1};
    // The position is transformed by the current modelview matrix, so setting it after gluLookAt
    // fixes the light to the model. With w = 0 it is a direction: each view shows the same side
    // lit.
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_NORMALIZE);
    glEnable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
    model.draw(DrawMode::Normal);
    return canvas.readPixels();
}

// A model can stand in several cells at different times, so it is posed just before its own cell
// is drawn. The pointer doesn't own it, and the model must outlive the sheet.
struct Cell {
    std::string label;
    Model* model;
    double timeMs;
};

int writeSheet(GlCanvas& canvas, std::vector<Cell>& cells, const Options& options, GameClock& clock)
{
    // Ten cells give 8 columns and, rounded up, 2 rows; with 256-pixel cells that is 2048 x 548.
    // At least one column avoids a division by zero for an empty list.
    const int columns = std::max(1, std::min<int>(static_cast<int>(cells.size()), 8));
    const int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
    const int labelHeight = 18;
    Image sheet{columns * options.cell, rows * (options.cell + labelHeight), {}};
    sheet.rgb.assign(static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height) * 3, 16);
    Labeller labeller;
    for (size_t i = 0; i < cells.size(); ++i) {
        int x = static_cast<int>(i) % columns * options.cell;
        int y = static_cast<int>(i) / columns * (options.cell + labelHeight);
        pose(*cells[i].model, clock, cells[i].timeMs);
        // render returns a picture of the canvas size, so the canvas must be options.cell square
        // for blit to read the right rows.
        sheet.blit(render(canvas, *cells[i].model, options.view), options.cell, options.cell, x, y);
        labeller.draw(sheet, cells[i].label, x + 4, y + options.cell + 13, x + options.cell);
    }
    if (!writePng(options.out, sheet.width, sheet.height, sheet.rgb)) {
        std::cerr << "Couldn't write " << options.out << "\n";
        return 1;
    }
    return 0;
}

int viewManifest(const Options& options)
{
    auto assets = std::make_unique<Assets>();
    int16_t ballChoice = 0;
    // Models load without a window, textures only after the canvas exists.
    loadAssetModels(*assets, ballChoice, reportToStandardError, options.manifest);
    GlCanvas canvas(options.cell, options.cell, "kegrush-modelview");
    if (!canvas.ok()) {
        std::cerr << "No OpenGL window: " << canvas.error() << "\n";
        return 1;
    }
    loadAllTextures(*assets, options.manifest);
    std::vector<Cell> cells;
    for (const AssetEntry& entry : assetManifest(*assets)) {
        // The time is worked out per model, since one frame number falls at different times when
        // frame rates differ.
        double ms = options.frame >= 0 ? frameTime(*entry.model, options.frame) : options.timeMs;
        cells.push_back({entry.name, entry.model, ms});
    }
    for (int i = 0; i < assets->ballCount; ++i) {
        cells.push_back({"ballModels[" + std::to_string(i) + "]", &assets->ballModels[static_cast<size_t>(i)],
                         options.timeMs});
    }
    GameClock clock;
    return writeSheet(canvas, cells, options, clock);
}

int viewFile(const Options& options)
{
    Ms3dModel model;
    if (!model.load(options.file, reportToStandardError)) return 1;
    int side = options.sheet ? options.cell : options.size;
    GlCanvas canvas(side, side, "kegrush-modelview");
    if (!canvas.ok()) {
        std::cerr << "No OpenGL window: " << canvas.error() << "\n";
        return 1;
    }
    // A bare file name has no parent folder; the empty path is turned into the current folder
    // below.
    fs::path data = options.dataFolder.empty() ? fs::path(options.file).parent_path() : fs::path(options.dataFolder);
    if (data.empty()) data = ".";
    model.loadTextures(data);
    GameClock clock;
    if (options.sheet) {
        // Frames spread evenly over the animation.
        std::vector<Cell> cells;
        int count = model.totalFrames > 0 ? std::max(1, options.frames) : 1;
        for (int i = 0; i < count; ++i) {
            // First and last frame are both included: 8 cells of a 30-frame animation show 0, 4,
            // 8, 12, 17, 21, 25 and 30. With one cell the divisor would be zero, so frame 0 is
            // taken.
            int frame = count > 1 ? i * model.totalFrames / (count - 1) : 0;
            cells.push_back({"frame " + std::to_string(frame), &model, frameTime(model, frame)});
        }
        return writeSheet(canvas, cells, options, clock);
    }
    pose(model, clock, options.frame >= 0 ? frameTime(model, options.frame) : options.timeMs);
    std::vector<uint8_t> pixels = render(canvas, model, options.view);
    if (!writePng(options.out, side, side, pixels)) {
        std::cerr << "Couldn't write " << options.out << "\n";
        return 1;
    }
    return 0;
}

} // namespace

// The modes are tried in a fixed order, --scene, --info, --manifest and then a single file, and
// the first that applies decides. Usage errors return 2, failures in loading, drawing or writing
// 1.
int main(int argc, char** argv)
{
    Options options;
    CLI::App app{"Draws MS3D models of the game to PNG files, or prints what the loader reads."};
    app.add_option("file", options.file, "MS3D file");
    app.add_option("--manifest", options.manifest, "game folder: every model of the manifest (with --sheet)");
    app.add_flag("--info", options.info, "print the loaded model as JSON; needs no window");
    app.add_option("--out", options.out, "PNG to write");
    app.add_option("--time", options.timeMs, "animation time in ms");
    app.add_option("--frame", options.frame, "animation frame (instead of --time)");
    app.add_option("--view", options.view, "front, back, left, right, top or three-quarter")
        ->check(CLI::IsMember({"front", "back", "left", "right", "side", "top", "three-quarter"}));
    app.add_option("--size", options.size, "picture size in pixels")->check(CLI::Range(16, 2048));
    app.add_flag("--sheet", options.sheet, "contact sheet: the manifest's models, or frames of one file");
    app.add_option("--cell", options.cell, "sheet cell size in pixels")->check(CLI::Range(32, 1024));
    app.add_option("--frames", options.frames, "frames on a one-file sheet")->check(CLI::Range(1, 256));
    app.add_option("--data", options.dataFolder, "folder holding the textures (default: the file's folder)");
    app.add_option("--scene", options.scene, "draw a built-in lane, title or HUD scene from --game's data")
        ->check(CLI::IsMember(FrameScenes::viewerSceneNames()));
    app.add_option("--game", options.game, "game folder for --scene");
    app.add_option("--width", options.width, "scene width in pixels")->check(CLI::Range(16, 4096));
    app.add_option("--height", options.height, "scene height in pixels")->check(CLI::Range(16, 4096));
    // The macro returns from main by itself on --help or a bad argument.
    CLI11_PARSE(app, argc, argv);

    if (!options.scene.empty())
        return drawScenePicture(options.scene, options.game, options.out, options.width, options.height);

    if (options.info) {
        if (options.file.empty()) {
            std::cerr << "--info needs an MS3D file\n";
            return 2;
        }
        return printInfo(options.file);
    }
    if (!options.manifest.empty()) {
        if (!options.sheet) {
            std::cerr << "--manifest draws a contact sheet: add --sheet\n";
            return 2;
        }
        return viewManifest(options);
    }
    if (options.file.empty()) {
        std::cerr << "Give an MS3D file, or --manifest GAME_FOLDER --sheet\n";
        return 2;
    }
    return viewFile(options);
}
