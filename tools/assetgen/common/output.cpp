/*
 * Encodes meshes and images in memory and puts the bytes into one folder. Both public writers end
 * in write, and a failure there or in the size test clears ok_, which nothing here sets back. A
 * caller can therefore write a whole batch and ask ok() once at the end.
 */
#include "tools/assetgen/common/output.h"

#include <cstdio>
#include <fstream>

DataWriter::DataWriter(std::filesystem::path dataFolder) : folder_(std::move(dataFolder))
{
    std::error_code error;
    // The error code form does not throw; if the folder is missing, write fails to open its file
    // and reports that.
    std::filesystem::create_directories(folder_, error);
}

bool DataWriter::write(const std::string& name, std::span<const uint8_t> bytes)
{
    std::filesystem::path path = folder_ / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so the test below also catches errors that appear at the
    // flush.
    out.close();
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.string().c_str());
        ok_ = false;
        return false;
    }
    return true;
}

bool DataWriter::model(const std::string& name, const MeshBuilder& mesh)
{
    std::vector<uint8_t> bytes = ms3d::writeFile(mesh.build());
    return write(name, bytes);
}

bool DataWriter::texture(const std::string& name, const Image& image)
{
    if (!isPowerOfTwo(image.width) || !isPowerOfTwo(image.height)) {
        std::fprintf(stderr, "assetgen: %s is %dx%d, not powers of two\n", name.c_str(), image.width, image.height);
        ok_ = false;
        return false;
    }
    std::vector<uint8_t> bytes = encodeBmp(image);
    return write(name, bytes);
}
