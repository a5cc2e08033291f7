#pragma once
// Files for the renderer's tests: a temporary folder, reading back the images
// the renderer writes, and running the built executable.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with its
// content at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

struct RgbImage {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::vector<std::uint8_t> Rgb; // R, G, B per pixel, rows top to bottom

    std::uint32_t Pixel(std::int32_t x, std::int32_t y) const; // 0x00RRGGBB
    bool AllWhite() const;
};

// Reads a PNG file that must be 8-bit RGB without alpha; nothing on any
// other file.
std::optional<RgbImage> ReadRgbPng(const std::string& path);

std::string ReadWholeFile(const std::string& path);

struct CommandResult {
    int ExitStatus = -1; // -1 when the program did not exit normally (a crash)
    std::string Out;
    std::string Err;
};

// Runs the built ondulix-render in `dir` with the C locale and the given
// arguments, each passed as one word.
CommandResult RunRenderer(const TempDir& dir, const std::vector<std::string>& args);
