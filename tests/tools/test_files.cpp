/*
 * Gives the tests a temporary folder, reads files and PNG images back, and runs the renderer
 * through the shell. A run happens inside a TempDir, so relative file names in the arguments land
 * there and vanish with it. Images are then read back as packed RGB bytes, which the pixel checks
 * index directly.
 */
#include "test_files.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <png.h>
#include <sys/wait.h>

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "ondulix-render-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so path_ is set from the pattern only afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir()
{
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::uint32_t RgbImage::Pixel(std::int32_t x, std::int32_t y) const
{
    // There is no bounds check: x and y must lie in the image. With a width of 40, pixel (2, 1)
    // starts at byte (1 * 40 + 2) * 3 = 126.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 3;
    return (std::uint32_t{Rgb[i]} << 16) | (std::uint32_t{Rgb[i + 1]} << 8) | Rgb[i + 2];
}

// True for an image without pixels too.
bool RgbImage::AllWhite() const
{
    for (const std::uint8_t byte : Rgb)
        if (byte != 0xFF)
            return false;
    return true;
}

std::optional<RgbImage> ReadRgbPng(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return std::nullopt;
    if (image.format != PNG_FORMAT_RGB) {
        // The read ends here without png_image_finish_read, so libpng's state must be freed by
        // hand.
        png_image_free(&image);
        return std::nullopt;
    }
    RgbImage result;
    result.Width = static_cast<std::int32_t>(image.width);
    result.Height = static_cast<std::int32_t>(image.height);
    result.Rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without padding, as Pixel expects.
    if (!png_image_finish_read(&image, nullptr, result.Rgb.data(), 0, nullptr))
        return std::nullopt;
    return result;
}

// A file that can't be opened gives an empty string, just as an empty file does.
std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

namespace {

std::string ShellQuote(const std::string& word)
{
    std::string quoted = "'";
    for (const char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

CommandResult RunRenderer(const TempDir& dir, const std::vector<std::string>& args)
{
    // The captures lie in the folder itself during the run and overwrite files of the same names.
    const std::string out = dir.File("stdout.txt");
    const std::string err = dir.File("stderr.txt");
    std::string command = "cd " + ShellQuote(dir.Path().string()) + " && LC_ALL=C " + ShellQuote(ONDULIX_RENDER_PATH);
    for (const std::string& arg : args)
        command += " " + ShellQuote(arg);
    command += " >" + ShellQuote(out) + " 2>" + ShellQuote(err);

    const int status = std::system(command.c_str());
    CommandResult result;
    if (status != -1 && WIFEXITED(status))
        result.ExitStatus = WEXITSTATUS(status);
    result.Out = ReadWholeFile(out);
    result.Err = ReadWholeFile(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return result;
}
