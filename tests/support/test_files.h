#pragma once
// What the tests need of files: a temporary folder, and whole files read and
// written as bytes, as text, or as an 8-bit RGB PNG picture.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// A fresh folder under the system's temporary folder, removed with its
// content at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // A name inside the folder (UTF-8).
    std::filesystem::path operator/(const std::string& name) const { return path_ / std::filesystem::u8path(name); }
    std::string File(const std::string& name) const { return (*this / name).string(); }
    // The names of the folder's entries, sorted.
    std::vector<std::string> Names() const;

private:
    std::filesystem::path path_;
};

Bytes ReadBytes(const std::filesystem::path& path);
std::string ReadWholeFile(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const Bytes& bytes);

struct RgbImage {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::vector<std::uint8_t> Rgb; // R, G, B per pixel, rows top to bottom

    std::uint32_t Pixel(std::int32_t x, std::int32_t y) const; // 0x00RRGGBB
    bool AllWhite() const;
};

// Reads a PNG file as 8-bit RGB (libpng's simplified reader converts palette
// and grey pictures); nothing when it is not a PNG picture.
std::optional<RgbImage> ReadRgbPng(const std::string& path);
