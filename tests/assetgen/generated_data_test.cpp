// The art the build generated: every model loads with the game's loader, names only
// pictures that exist with power-of-two sides, keeps within its triangle budget and
// faces the way the culling expects; and the generator paints the same bytes again.
#include "tools/assetgen/world/world.h"

#include "base/binary_io.h"
#include "models/ms3d_model.h"
#include "support/temp_folder.h"
#include "tests/assetgen/regeneration.h"
#include "tools/assetgen/common/vec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(KEGRUSH_GAME_DIR) / "data";

// Models of the world, each with its triangle budget: every corner goes through the
// driver's vertex stage every frame, the largest house draws ten slots of two lanes'
// worth, and each wall carries the racks of up to nine lanes.
const std::map<std::string, size_t> kWorldModels{
    {"Lane.ms3d", 6000}, {"Lane_LeftWall.ms3d", 16000}, {"Lane_RightWall.ms3d", 16000}, {"Pin.ms3d", 2000},
    {"PinShadow.ms3d", 500}, {"PinSetter.ms3d", 3500}, {"PinSweeper.ms3d", 500}, {"BallReturn.ms3d", 1500},
    {"BallReturnWheel.ms3d", 500}, {"Ball.ms3d", 1300}, {"BallShine.ms3d", 500}, {"BallShadow.ms3d", 500},
    {"BallShadow_alpha.ms3d", 500}, {"AlphaBallShadow.ms3d", 500}, {"GutterShadow.ms3d", 500},
    {"CollisionSphere.ms3d", 500}, {"CollisionSphere_small.ms3d", 500}, {"Arrow.ms3d", 500},
    {"GoldDots.ms3d", 500}, {"Power_Sides.ms3d", 500}, {"Power_Base.ms3d", 500}, {"Power_Meter.ms3d", 500},
    {"Arrow_Base.ms3d", 500}, {"Arrow_Mid.ms3d", 500}, {"Arrow_Head.ms3d", 500}, {"RedLight0.ms3d", 500},
    {"RedLight1.ms3d", 500}, {"RedLight2.ms3d", 500}, {"RedLight3.ms3d", 500}, {"RedLight4.ms3d", 500},
    {"RedLight5.ms3d", 500}, {"RedLight6.ms3d", 500}, {"RedLight7.ms3d", 500}, {"RedLight8.ms3d", 500},
    {"RedLight9.ms3d", 500}};

struct BmpSize {
    int32_t width = 0, height = 0;
};

std::optional<BmpSize> bmpSize(const fs::path& path)
{
    auto bytes = readFileBytes(path, 64u << 20);
    if (!bytes || bytes->size() < 54 || (*bytes)[0] != 'B' || (*bytes)[1] != 'M') return std::nullopt;
    auto i32 = [&](size_t at) {
        return static_cast<int32_t>((*bytes)[at] | (*bytes)[at + 1] << 8 | (*bytes)[at + 2] << 16 | (*bytes)[at + 3] << 24);
    };
    return BmpSize{i32(18), std::abs(i32(22))};
}

bool powerOfTwo(int32_t n) { return n > 0 && (n & (n - 1)) == 0; }

std::vector<std::string> failures;
void recordFailure(const std::string& path, const std::string& failure) { failures.push_back(path + ": " + failure); }

struct Bounds {
    V3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
};

Bounds boundsOf(const Model& model)
{
    Bounds b;
    for (const Vertex& v : model.vertices) {
        b.low = {std::min(b.low.x, v.location[0]), std::min(b.low.y, v.location[1]), std::min(b.low.z, v.location[2])};
        b.high = {std::max(b.high.x, v.location[0]), std::max(b.high.y, v.location[1]), std::max(b.high.z, v.location[2])};
    }
    return b;
}

std::unique_ptr<Ms3dModel> loaded(const std::string& name)
{
    auto model = std::make_unique<Ms3dModel>();
    EXPECT_TRUE(model->load((kData / name).string(), recordFailure)) << name;
    return model;
}

TEST(GeneratedData, EveryModelLoadsAndNamesPicturesThatExist)
{
    ASSERT_TRUE(fs::is_directory(kData)) << "the build writes the game folder's data";
    failures.clear();
    size_t models = 0;
    for (const auto& entry : fs::directory_iterator(kData)) {
        if (entry.path().extension() != ".ms3d") continue;
        ++models;
        Ms3dModel model;
        ASSERT_TRUE(model.load(entry.path().string(), recordFailure)) << entry.path();
        EXPECT_FALSE(model.triangles.empty()) << entry.path();
        for (const Material& m : model.materials) {
            for (const std::string& picture : {m.textureFilename, m.alphaFilename}) {
                if (picture.empty()) continue;
                auto size = bmpSize(kData / picture);
                ASSERT_TRUE(size) << entry.path().filename() << " names " << picture << ", which is no BMP";
                EXPECT_TRUE(powerOfTwo(size->width) && powerOfTwo(size->height))
                    << picture << " is " << size->width << "x" << size->height;
            }
        }
    }
    EXPECT_GE(models, kWorldModels.size());
    EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST(GeneratedData, WorldModelsKeepTheirBudgetsAndFaceTheirNormals)
{
    for (const auto& [name, budget] : kWorldModels) {
        auto loadedModel = loaded(name);
        const Model& model = *loadedModel;
        EXPECT_LT(model.triangles.size(), budget) << name;
        size_t inverted = 0;
        for (const Triangle& t : model.triangles) {
            auto p = [&](int k) {
                const auto& v = model.vertices[static_cast<size_t>(t.vertexIndices[k])].location;
                return V3{v[0], v[1], v[2]};
            };
            V3 face = cross(p(1) - p(0), p(2) - p(0));
            V3 normals{};
            for (const auto& n : t.vertexNormals) normals = normals + V3{n[0], n[1], n[2]};
            if (length(face) > 1e-6f && dot(face, normals) <= 0) ++inverted;
        }
        // Back faces are culled: a triangle wound against its normals would vanish.
        EXPECT_EQ(inverted, 0u) << name;
    }
}

TEST(GeneratedData, ModelsHaveTheSizesTheGameAssumes)
{
    auto pinModel = loaded("Pin.ms3d");
    Bounds pin = boundsOf(*pinModel);
    EXPECT_NEAR(pin.low.y, -7.5f, 0.01f);
    EXPECT_NEAR(pin.high.y, 7.5f, 0.01f);
    float belly = 0;
    for (const Vertex& v : pinModel->vertices) belly = std::max(belly, std::hypot(v.location[0], v.location[2]));
    EXPECT_NEAR(belly, 2.383f, 0.01f); // 4.766 across

    auto ballModel = loaded("Ball.ms3d");
    const Model& ball = *ballModel;
    Bounds b = boundsOf(ball);
    EXPECT_NEAR(b.high.y, 4, 0.001f);
    EXPECT_NEAR(b.low.y, -4, 0.001f);
    ASSERT_EQ(ball.materials.size(), 1u);
    EXPECT_EQ(ball.materials[0].textureFilename, "ball0000.bmp");

    EXPECT_NEAR(boundsOf(*loaded("CollisionSphere.ms3d")).high.y, 2.5f, 0.001f);
    EXPECT_NEAR(boundsOf(*loaded("CollisionSphere_small.ms3d")).high.y, 1.5f, 0.001f);

    // The lane spans its slot, so neighbours 132 apart meet edge to edge; only the marks
    // on the centre board of a lane at the slot's edge reach over, by most of a board.
    Bounds lane = boundsOf(*loaded("Lane.ms3d"));
    const float board = 42.0f / 39;
    EXPECT_LT(lane.low.x, -66 + 0.01f);
    EXPECT_GT(lane.low.x, -66 - board);
    EXPECT_GT(lane.high.x, 66 - 0.01f);
    EXPECT_LT(lane.high.x, 66 + board);
}

// The walls' faces stand at x = -66 (right) and +66 (left) of their models. Below head
// height nothing of them reaches over the last lane's capping (3 in) into its gutter
// but their racks, which stand on the spots of the lanes they look across: 33 + 66 i
// from the face, as many lanes as the largest house holds on that side.
TEST(GeneratedData, WallsStandOnTheCappingAndTheirRacksOnTheLanesSpots)
{
    const float kRack[10][2] = {{0, -2}, {-6, -10}, {6, -10}, {-12, -18}, {0, -18}, {12, -18}, {-18, -26}, {-6, -26},
        {6, -26}, {18, -26}};
    for (float facing : {-1.0f, 1.0f}) {
        auto wall = loaded(facing < 0 ? "Lane_RightWall.ms3d" : "Lane_LeftWall.ms3d");
        std::set<int> lanesWithPins;
        size_t offSpot = 0;
        for (const Vertex& v : wall->vertices) {
            const auto& p = v.location;
            const float fromFace = facing * p[0] - 66; // into the house
            if (p[1] > 72 || fromFace < 3.01f) continue;
            const int lane = static_cast<int>(std::lround((fromFace - 33) / 66));
            const float laneX = facing * (66 + 33 + 66.0f * static_cast<float>(lane));
            bool onSpot = false;
            for (const auto& spot : kRack) onSpot = onSpot || std::hypot(p[0] - (laneX + spot[0]), p[2] - spot[1]) < 2.45f;
            if (!onSpot || p[1] < -0.01f || p[1] > 15.01f) ++offSpot;
            lanesWithPins.insert(lane);
        }
        EXPECT_EQ(offSpot, 0u) << facing;
        EXPECT_EQ(lanesWithPins, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8})) << facing;
    }
}

TEST(GeneratedData, GutterHoldsTheBallAtTheEndOfItsPath)
{
    // At the end of the gutter path the ball's centre is 4.667 outside the lane edge
    // and 0.82 below its rolling height; the channel's floor must lie under it.
    auto laneModel = loaded("Lane.ms3d");
    const Model& lane = *laneModel;
    const float ballX = 21 + 4.667f, ballBottom = -0.820f - 4 + 0.25f; // in the lane model
    float floorUnderBall = 1e9f;
    for (const Vertex& v : lane.vertices)
        if (std::fabs(v.location[0] - ballX) < 0.6f && v.location[2] < 700 && v.location[2] > 0 && v.location[1] < 0)
            floorUnderBall = std::min(floorUnderBall, v.location[1]);
    EXPECT_LT(floorUnderBall, ballBottom);
    EXPECT_GT(floorUnderBall, ballBottom - 0.3f) << "the ball should roll in the channel, not float over it";
}

TEST(GeneratedData, BallDesignsAreDistinct)
{
    std::set<std::vector<uint8_t>> designs;
    int count = 0;
    for (;; ++count) {
        char name[32];
        std::snprintf(name, sizeof name, "ball%04d.bmp", count);
        auto bytes = readFileBytes(kData / name, 64u << 20);
        if (!bytes) break;
        designs.insert(*bytes);
    }
    EXPECT_GE(count, 8);
    EXPECT_EQ(designs.size(), static_cast<size_t>(count));
}

TEST(GeneratedData, GeneratingAgainGivesTheSameBytes)
{
    expectSameBytesAsTheBuild(generateWorld, kData, 60u);
}

} // namespace
