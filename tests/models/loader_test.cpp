/*
 * Builds small model files in memory, loads them and checks both the failure text and the state
 * the model is left in. A test starts from the one-triangle file, changes it either as a structure
 * before it is written or as raw bytes afterwards, and passes the bytes to the loader, where an
 * empty text means success. Refused input leaves the model empty, except for an unknown parent
 * joint, which keeps what was read before it. Later tests load model files from disk, cut and
 * corrupt one of them, and check that the writer and reader used to build the input agree with
 * each other.
 */
#include "fixtures.h"

#include "base/binary_io.h"
#include "support/address_limit.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

std::vector<uint8_t> bytesOf(const ms3d::FileModel& file) { return ms3d::writeFile(file); }

TEST(Ms3dLoader, HeaderChecks)
{
    // An empty failure text marks a header that must load, and its first character later selects
    // which vertex count is expected.
    struct Case {
        const char* identifier;
        int32_t version;
        const char* failure;
    };
    const Case cases[] = {
        {"MS3D000000", 4, ""},
        {"MS3D000000", 3, ""},
        {"MS3D000000", 2, kOldVersionText},
        {"MS3D000000", -1, kOldVersionText},
        {"ms3d000000", 4, kNotMs3dText},
        {"MS3D000001", 4, kNotMs3dText},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = bytesOf(oneTriangleFile());
        // The header is patched in place: ten identifier bytes without a terminating NUL, then the
        // four version bytes at offset 10. The rest of the file stays valid, so only the header
        // can decide the result.
        std::memcpy(bytes.data(), c.identifier, 10);
        std::vector<uint8_t> version;
        ms3d::putI32(version, c.version);
        std::copy(version.begin(), version.end(), bytes.begin() + 10);
        Ms3dModel model;
        EXPECT_EQ(loadBytes(model, bytes), c.failure) << c.identifier << " v" << c.version;
        // A refused header leaves the model as constructed.
        EXPECT_EQ(model.vertices.size(), c.failure[0] ? 0u : 3u);
    }
}

TEST(Ms3dLoader, TextureNamesAreTrimmedOfLeadingDotsAndBackslashes)
{
    // Dots and backslashes are dropped from the front until another character appears. A forward
    // slash is such a character, so "./tex.bmp" becomes "/tex.bmp" and keeps its slash. A name
    // that would be trimmed to nothing, such as "...", is kept whole.
    const std::pair<const char*, const char*> cases[] = {
        {".\\wood.bmp", "wood.bmp"}, {"..\\tex.bmp", "tex.bmp"}, {"./tex.bmp", "/tex.bmp"},
        {"...", "..."},              {"", ""},                   {"plain.bmp", "plain.bmp"},
    };
    for (auto [stored, expected] : cases) {
        ms3d::FileModel file = oneTriangleFile();
        file.materials[0].texture = stored;
        file.materials[0].alphaMap = stored;
        Ms3dModel model;
        ASSERT_EQ(loadBytes(model, bytesOf(file)), "");
        EXPECT_EQ(model.materials[0].textureFilename, expected) << stored;
        EXPECT_EQ(model.materials[0].alphaFilename, expected) << stored;
    }
}

TEST(Ms3dLoader, NamesStopAtTheirNulAndNeverRunPastTheirField)
{
    std::vector<uint8_t> bytes = bytesOf(oneTriangleFile());
    // The material's texture field: after header, vertices, triangles and the group.
    size_t material = 14 + 2 + 3 * 15 + 2 + 70 + 2 + 36 + 2 + 2;
    // The texture name starts 105 bytes into the material. With the material at 14 + 2 + 45 + 2 +
    // 70 + 2 + 36 + 2 + 2 = 175, that is byte 280 of the file. A change to the one-triangle file's
    // counts would move it.
    size_t texture = material + 105;
    // The length is given explicitly because the text holds a NUL in its middle: five characters,
    // the NUL and four bytes of junk make ten.
    std::memcpy(&bytes[texture], "a.bmp\0junk", 10);
    Ms3dModel model;
    ASSERT_EQ(loadBytes(model, bytes), "");
    EXPECT_EQ(model.materials[0].textureFilename, "a.bmp");

    // Fills all 128 bytes and leaves no NUL, so the name has to end at the field's width. Loading
    // into the same model also shows that a second load replaces the first name.
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(texture), 128, 'x');
    ASSERT_EQ(loadBytes(model, bytes), "");
    EXPECT_EQ(model.materials[0].textureFilename, std::string(128, 'x'));
}

TEST(Ms3dLoader, RecordsAreStoredAsTheGameUsesThem)
{
    ms3d::FileModel file = oneTriangleFile();
    // The second group shares triangle 0 and uses -1, the index that stands for no material and
    // must pass the range check unchanged.
    file.groups.push_back({0, "NoMaterial", {0}, -1});
    Ms3dModel model;
    ASSERT_EQ(loadBytes(model, bytesOf(file)), "");
    // t is flipped because textures are uploaded bottom row first.
    EXPECT_EQ(model.triangles[0].t, (Vec3f{1, 0.75f, 0}));
    EXPECT_EQ(model.meshes[1].materialIndex, -1);
    // 30 frames at 24 frames per second last 1.25 seconds, kept here as 1250 milliseconds.
    EXPECT_EQ(model.totalTime, 1250.0);
    EXPECT_EQ(model.totalFrames, 30);
    EXPECT_EQ(model.animationFps, 24);
}

TEST(Ms3dLoader, IndicesAboveSignedSixteenBitsAreReadUnsigned)
{
    ms3d::FileModel file = oneTriangleFile();
    // 40001 vertices make 40000 the last valid index. Read as a signed 16-bit number it would turn
    // into -25536 and be refused.
    file.vertices.resize(40001);
    file.triangles[0].vertexIndices = {40000, 1, 2};
    Ms3dModel model;
    ASSERT_EQ(loadBytes(model, bytesOf(file)), "");
    EXPECT_EQ(model.triangles[0].vertexIndices[0], 40000);
}

TEST(Ms3dLoader, IndicesOutsideTheirArraysAreRefused)
{
    // Each entry breaks one reference in an otherwise valid file. With three vertices, one
    // triangle and one material, the indices 3, 1 and 1 are the first ones past the end, while -2
    // lies just below the permitted -1.
    std::vector<std::function<void(ms3d::FileModel&)>> damage = {
        [](ms3d::FileModel& f) { f.triangles[0].vertexIndices[2] = 3; },
        [](ms3d::FileModel& f) { f.groups[0].triangleIndices[0] = 1; },
        [](ms3d::FileModel& f) { f.groups[0].materialIndex = 1; },
        [](ms3d::FileModel& f) { f.groups[0].materialIndex = -2; },
        [](ms3d::FileModel& f) { f.vertices[1].boneId = 0; }, // no joints
        [](ms3d::FileModel& f) { f.vertices[1].boneId = -5; },
    };
    for (size_t i = 0; i < damage.size(); ++i) {
        ms3d::FileModel file = oneTriangleFile();
        damage[i](file);
        Ms3dModel model;
        EXPECT_EQ(loadBytes(model, bytesOf(file)), kBadIndexText) << "case " << i;
        // The references are refused without leaving a partly filled model behind.
        EXPECT_TRUE(model.vertices.empty() && model.meshes.empty());
    }
}

// Builds a joint without keyframes; tests that need keys add them afterwards. An empty parent name
// makes it a root.
ms3d::FileJoint joint(const std::string& name, const std::string& parent, ms3d::Vec3 position = {})
{
    ms3d::FileJoint j;
    j.name = name;
    j.parentName = parent;
    j.position = position;
    return j;
}

TEST(Ms3dLoader, ParentsResolveIgnoringCaseFirstMatchAndForward)
{
    ms3d::FileModel file = oneTriangleFile();
    // "hip" matches both joint 1 and joint 2 when case is ignored, and the first match wins. That
    // match stands after the child, so parents must be looked up among all names, not just those
    // already read. "Self" names itself and resolves to its own index, 3.
    file.joints = {joint("Child", "hip"), joint("HIP", ""), joint("Hip", ""), joint("Self", "self")};
    Ms3dModel model;
    ASSERT_EQ(loadBytes(model, bytesOf(file)), "");
    ASSERT_EQ(model.joints.size(), 4u);
    EXPECT_EQ(model.joints[0].parent, 1);
    EXPECT_EQ(model.joints[1].parent, -1);
    EXPECT_EQ(model.joints[3].parent, 3);
}

TEST(Ms3dLoader, MissingParentKeepsWhatWasReadSoFar)
{
    ms3d::FileModel file = oneTriangleFile();
    // The middle joint names an unknown parent, so the joints on either side show how far reading
    // got.
    file.joints = {joint("Root", "", {1, 2, 3}), joint("Lost", "Nobody", {4, 5, 6}), joint("Later", "", {7, 8, 9})};
    file.joints[0].rotationKeys = {{0, {0, 0, 0}}};
    Ms3dModel model;
    EXPECT_EQ(loadBytes(model, bytesOf(file)), kMissingParentText);
    EXPECT_EQ(model.vertices.size(), 3u);
    EXPECT_EQ(model.materials.size(), 1u);
    EXPECT_EQ(model.totalTime, 1250.0);
    // The joint array already has its full size when the failure occurs. Joint 0 is filled in,
    // while joint 2 still has a zero translation instead of {7, 8, 9}, because reading stopped at
    // joint 1.
    ASSERT_EQ(model.joints.size(), 3u);
    EXPECT_EQ(model.joints[0].localTranslation, (Vec3f{1, 2, 3}));
    EXPECT_EQ(model.joints[0].rotationKeyframes.size(), 1u);
    EXPECT_EQ(model.joints[2].localTranslation, (Vec3f{0, 0, 0}));
    // No bind pose was computed.
    EXPECT_EQ(model.joints[0].absolute.m, Matrix{}.m);
}

TEST(Ms3dLoader, KeyTimesBecomeMilliseconds)
{
    ms3d::FileModel file = oneTriangleFile();
    file.joints = {joint("Root", "")};
    file.joints[0].rotationKeys = {{0.5f, {1, 2, 3}}};
    // Key times are stored in seconds and multiplied by 1000 on loading, so 0.25 and 1.0 become
    // 250 and 1000. These values are exact in binary, which allows the plain equality checks
    // below.
    file.joints[0].translationKeys = {{0.25f, {4, 5, 6}}, {1.0f, {7, 8, 9}}};
    Ms3dModel model;
    ASSERT_EQ(loadBytes(model, bytesOf(file)), "");
    const Joint& j = model.joints[0];
    ASSERT_EQ(j.rotationKeyframes.size(), 1u);
    EXPECT_EQ(j.rotationKeyframes[0].time, 500.0f);
    EXPECT_EQ(j.rotationKeyframes[0].parameter, (Vec3f{1, 2, 3}));
    ASSERT_EQ(j.translationKeyframes.size(), 2u);
    EXPECT_EQ(j.translationKeyframes[1].time, 1000.0f);
    EXPECT_EQ(j.translationKeyframes[1].jointIndex, 0);
}

TEST(Ms3dLoader, DataAfterTheJointsIsIgnored)
{
    std::vector<uint8_t> bytes = bytesOf(oneTriangleFile());
    Ms3dModel plain;
    ASSERT_EQ(loadBytes(plain, bytes), "");
    // Seven extra bytes follow the joint section, which is the last part the loader reads. They
    // must neither cause a failure nor alter what came before.
    bytes.insert(bytes.end(), {1, 0, 0, 0, 9, 9, 9});
    Ms3dModel trailed;
    ASSERT_EQ(loadBytes(trailed, bytes), "");
    EXPECT_EQ(trailed.vertices.size(), plain.vertices.size());
    EXPECT_EQ(trailed.materials[0].textureFilename, "wood.bmp");
}

TEST(Ms3dLoader, ZeroFrameRateHoldsTheFirstPose)
{
    ms3d::FileModel file = oneTriangleFile();
    // Dividing 30 frames by a rate of zero gives no usable duration. The total time becomes 0
    // instead, and the current frame stays 0 even while animating.
    file.animationFps = 0;
    Ms3dModel model;
    ASSERT_EQ(loadBytes(model, bytesOf(file)), "");
    EXPECT_EQ(model.totalTime, 0.0);
    model.animating = true;
    EXPECT_EQ(model.currentFrame(), 0);
}

TEST(Ms3dLoader, MissingFileIsReportedWithItsPath)
{
    // Static storage lets the callbacks write to these strings without capturing anything.
    static std::string reportedPath, reportedText;
    Ms3dModel model;
    EXPECT_FALSE(model.load("/nonexistent/data/Nothing.ms3d", [](const std::string& path, const std::string& text) {
        reportedPath = path;
        reportedText = text;
    }));
    EXPECT_EQ(reportedPath, "/nonexistent/data/Nothing.ms3d");
    EXPECT_EQ(reportedText, kCouldNotOpenText);

    // Without a callback the text goes to standard error, followed by a newline. Capturing has to
    // begin before the load, and fetching the text ends it.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(model.load("/nonexistent/x.ms3d"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(kCouldNotOpenText) + "\n");

    // Something that is there but no file says what it is.
    EXPECT_FALSE(model.load("/", [](const std::string&, const std::string& text) { reportedText = text; }));
    EXPECT_EQ(reportedText, std::string(kCouldNotOpenText) + " (not a regular file but a folder)");
}

TEST(Ms3dLoader, RunningOutOfMemoryRefusesTheFileInsteadOfAborting)
{
    // Sanitizers reserve very large address ranges for their own bookkeeping, which a limit on
    // address space would not allow.
    if (sanitizedBuild()) GTEST_SKIP() << "no address-space limit under a sanitizer";
    // 21 MB of triangle indices, within the size limit; parsed and widened to 32 bits
    // they take about 100 MB more, and the child may take 48.
    ms3d::FileModel file = oneTriangleFile();
    // 160 groups of 65535 two-byte indices take 20,971,200 bytes. Every index is 0 and therefore
    // valid, so the file has no bad reference that could cause a refusal before memory runs out.
    file.groups.assign(160, {0, "Group", std::vector<uint16_t>(65535, 0), 0});
    TempFolder folder;
    const std::string path = folder.write("Big.ms3d", ms3d::writeFile(file)).string();
    // Drops the structure before the limited load, as only the file on disk is needed from here
    // on.
    file = {};
    static std::string reported;
    // The comparison is made inside the callback because only an exit status comes back from the
    // child. A string changed there would not be visible here.
    const int status = exitStatusUnderAddressLimit(size_t{48} << 20, [&] {
        Ms3dModel model;
        if (model.load(path, [](const std::string&, const std::string& text) { reported = text; })) return 1;
        return reported == kOutOfMemoryText && model.meshes.empty() ? 0 : 2;
    });
    EXPECT_EQ(status, 0) << "1: loaded anyway, 2: another reason, negative: ended by that signal";
}

// Expected values for one file on disk. The table fills the fields by position, so their order
// must match its columns; the key counts are totals over all joints.
struct PublicFile {
    const char* name;
    size_t vertices, triangles, groups, materials;
    float fps;
    int32_t frames;
    size_t joints, rotationKeys, translationKeys;
};

TEST(Ms3dLoader, PublicFilesLoadWithTheirCounts)
{
    // Woman4.ms3d has 31 joints with 2133 rotation keys each on average, 66123 in total, which is
    // more than 16 bits can count. Box.ms3d has no materials, so its groups can load only with
    // material index -1.
    const PublicFile files[] = {
        {"Model.ms3d", 40, 76, 1, 2, 24, 24, 9, 21, 21},
        {"dwarf.ms3d", 859, 1664, 1, 1, 30, 300, 35, 4444, 4444},
        {"jeep.ms3d", 1190, 2032, 7, 1, 1, 1, 0, 0, 0},
        {"Woman4.ms3d", 1789, 3450, 10, 2, 15, 2133, 31, 66123, 3123},
        {"Box.ms3d", 8, 12, 2, 0, 24, 30, 0, 0, 0},
        {"Chair.ms3d", 612, 1052, 11, 1, 15, 1, 0, 0, 0},
        {"twospheres_withmats.ms3d", 124, 240, 2, 2, 24, 30, 0, 0, 0},
    };
    for (const PublicFile& f : files) {
        Ms3dModel model;
        ASSERT_TRUE(model.load(testdataModel(f.name))) << f.name;
        EXPECT_EQ(model.vertices.size(), f.vertices) << f.name;
        EXPECT_EQ(model.triangles.size(), f.triangles) << f.name;
        EXPECT_EQ(model.meshes.size(), f.groups) << f.name;
        EXPECT_EQ(model.materials.size(), f.materials) << f.name;
        EXPECT_EQ(model.animationFps, f.fps) << f.name;
        EXPECT_EQ(model.totalFrames, f.frames) << f.name;
        EXPECT_EQ(model.joints.size(), f.joints) << f.name;
        size_t rotation = 0, translation = 0;
        for (const Joint& j : model.joints) {
            rotation += j.rotationKeyframes.size();
            translation += j.translationKeyframes.size();
        }
        EXPECT_EQ(rotation, f.rotationKeys) << f.name;
        EXPECT_EQ(translation, f.translationKeys) << f.name;
    }
    Ms3dModel dwarf;
    ASSERT_TRUE(dwarf.load(testdataModel("dwarf.ms3d")));
    EXPECT_EQ(dwarf.materials[0].textureFilename, "dwarf.png");
    Ms3dModel spheres;
    ASSERT_TRUE(spheres.load(testdataModel("twospheres_withmats.ms3d")));
    // The first group uses the second material, which shows that the stored index is followed and
    // not the group's own position.
    EXPECT_EQ(spheres.meshes[0].materialIndex, 1);
    EXPECT_EQ(spheres.materials[1].shininess, 101);
}

TEST(Ms3dLoader, MaterialIndexPastItsMaterialsIsRefused)
{
    static std::string reportedText;
    Ms3dModel model;
    EXPECT_FALSE(model.load(testdataModel("InvalidMaterialIndex.ms3d"),
                            [](const std::string&, const std::string& text) { reportedText = text; }));
    EXPECT_EQ(reportedText, kBadIndexText);
    EXPECT_TRUE(model.meshes.empty());
}

TEST(Ms3dLoader, EveryTruncationIsRefusedCleanly)
{
    std::optional<std::vector<uint8_t>> real = readFileBytes(testdataModel("Model.ms3d"));
    ASSERT_TRUE(real);
    std::vector<std::vector<uint8_t>> sources = {*real, bytesOf(oneTriangleFile())};
    for (const std::vector<uint8_t>& source : sources) {
        // The longest cut is still one byte short of the whole file, since the complete file would
        // load. For Model.ms3d, 700 bytes reach past the vertices, which end at 616, and into the
        // second triangle.
        size_t longest = std::min<size_t>(source.size() - 1, 700);
        for (size_t length = 0; length <= longest; ++length) {
            // A copy of exactly that length, so ASan sees any read past its end.
            std::vector<uint8_t> cut(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(length));
            Ms3dModel model;
            std::string failure = loadBytes(model, cut);
            // Both texts are accepted because a very short cut may end before the identifier is
            // complete.
            EXPECT_TRUE(failure == kNotMs3dText || failure == kTruncatedText) << length << ": " << failure;
            EXPECT_TRUE(model.vertices.empty());
        }
    }
}

TEST(Ms3dLoader, CorruptedCountsAndBytesNeverCrash)
{
    std::optional<std::vector<uint8_t>> real = readFileBytes(testdataModel("Model.ms3d"));
    ASSERT_TRUE(real);
    // The offsets of the count fields of this file, read from its layout.
    std::vector<size_t> counts = {14};
    // Each offset skips a two-byte count and the records behind it: 14 + 2 + 600 = 616 for the
    // triangle count, then 616 + 2 + 5320 = 5938 for the group count.
    counts.push_back(counts.back() + 2 + 40 * 15);
    counts.push_back(counts.back() + 2 + 76 * 70);
    // The fixed seed repeats the same damage on every run, so a failing round can be reproduced.
    std::mt19937 random(1234);
    int loaded = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes = *real;
        // Even rounds overwrite both bytes of one count, which shifts everything read after it.
        // Odd rounds overwrite four bytes anywhere, which more often leaves a file that still
        // loads.
        if (round % 2 == 0) {
            size_t at = counts[random() % counts.size()];
            bytes[at] = static_cast<uint8_t>(random());
            bytes[at + 1] = static_cast<uint8_t>(random());
        } else {
            for (int flips = 0; flips < 4; ++flips) bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        }
        Ms3dModel model;
        // A damaged file may load, but then the model has to be usable. Advancing the animation
        // and skinning every corner follows the indices the loader accepted, and at() throws if a
        // triangle index is out of range.
        if (loadBytes(model, bytes).empty()) {
            ++loaded;
            model.advanceAnimation();
            for (const Mesh& mesh : model.meshes) {
                for (int32_t t : mesh.triangleIndices) {
                    for (int k = 0; k < 3; ++k) model.skinCorner(model.triangles.at(t), k);
                }
            }
        }
    }
    // Without at least one successful load, the checks on usable models above would never have
    // run.
    EXPECT_GT(loaded, 0);
}

TEST(Ms3dFormat, WriterAndReaderAgree)
{
    ms3d::FileModel file = oneTriangleFile();
    file.joints = {joint("Root", ""), joint("Arm", "root", {1, 0, 0})};
    file.joints[1].rotationKeys = {{0, {0, 0, 0}}, {1, {0, 0, 1}}};
    std::vector<uint8_t> bytes = ms3d::writeFile(file);
    // Adds up the layout by hand: two-byte counts before the vertices, triangles, groups,
    // materials and joints, one two-byte triangle index in the group, and two keyframes belonging
    // to the second joint.
    size_t expected = ms3d::kHeaderSize + 2 + 3 * ms3d::kVertexSize + 2 + ms3d::kTriangleSize + 2 +
                      ms3d::kGroupFixedSize + 2 + 2 + ms3d::kMaterialSize + ms3d::kAnimationSize + 2 +
                      2 * ms3d::kJointFixedSize + 2 * ms3d::kKeyframeSize;
    EXPECT_EQ(bytes.size(), expected);
    ms3d::FileModel back;
    ASSERT_EQ(ms3d::readFile(bytes, back), ms3d::ReadError::None);
    EXPECT_EQ(back.version, 4);
    // Texture coordinates come back as they were given; flipping t is left to the model loader.
    // The parent name likewise keeps its lower case here, as matching names is not part of reading
    // the format.
    EXPECT_EQ(back.triangles[0].t, file.triangles[0].t);
    EXPECT_EQ(back.materials[0].texture, "wood.bmp");
    EXPECT_EQ(back.joints[1].parentName, "root");
    EXPECT_EQ(back.joints[1].rotationKeys[1].parameter, (ms3d::Vec3{0, 0, 1}));
    // Writing the result again must give identical bytes, which also covers the stored fields that
    // have no check of their own above.
    EXPECT_EQ(ms3d::writeFile(back), bytes);
}

} // namespace
