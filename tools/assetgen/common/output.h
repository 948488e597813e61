#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "tools/assetgen/common/image.h"
#include "tools/assetgen/common/mesh_builder.h"

// Writes models and textures into a data folder and keeps a list of what it wrote.
class DataWriter {
public:
    explicit DataWriter(std::filesystem::path dataFolder);
    // false (with a message on standard error) when the file cannot be written.
    bool model(const std::string& name, const MeshBuilder& mesh);
    // Sides must be powers of two: older cards accept nothing else.
    bool texture(const std::string& name, const Image& image);
    bool ok() const { return ok_; }
    const std::filesystem::path& folder() const { return folder_; }

private:
    bool write(const std::string& name, std::span<const uint8_t> bytes);
    std::filesystem::path folder_;
    bool ok_ = true;
};
