/*
 * Puts real files on disk for a test and reads them back whole as bytes; the files last only as
 * long as the folder object.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with its contents.
class TempFolder {
public:
    TempFolder()
    {
        std::random_device device;
        path_ = std::filesystem::temp_directory_path() / ("kegrush-test-" + std::to_string(device()) + std::to_string(device()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder()
    {
        // With an error code, a failed removal is not thrown out of the destructor, which would
        // end the process.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy's destructor would delete the folder while the original still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    std::filesystem::path write(const std::string& relative, std::span<const uint8_t> bytes) const
    {
        std::filesystem::path file = path_ / relative;
        // An output stream creates no folders, so for "a/b.bin" the folder "a" must exist first.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file;
    }
    std::filesystem::path write(const std::string& relative, const std::string& text) const
    {
        // Passes on the characters without the terminating null: "abc" gives 3 bytes.
        return write(relative, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }

private:
    std::filesystem::path path_;
};

inline std::vector<uint8_t> readAll(const std::filesystem::path& file)
{
    // A file that cannot be opened yields an empty vector, just as an empty file does.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
