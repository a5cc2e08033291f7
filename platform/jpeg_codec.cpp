#include "platform/jpeg_codec.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
#include <jerror.h>

#include "platform/errors.h"

// libjpeg reports a fatal error by calling error_exit, which must not return.
// Ours longjmps back to the setjmp of the small function that made the call.
// Those functions hold plain C data only: longjmp skips their frames without
// running destructors, so no C++ object may live there. The C++ callers own
// the libjpeg objects through guards, outside the skipped frames, and turn the
// outcome into an exception once libjpeg is no longer on the stack.

namespace {

// Why a libjpeg step stopped.
enum class Outcome {
    Done,
    LibraryError,  // libjpeg's fatal error; its code is in ErrorManager::code
    TooLarge,      // the header announces more pixels than JpegLimits allows
    TooManyScans,  // the progress monitor counted more scans than allowed
    OverMemory,    // libjpeg would need more memory than JpegLimits allows
    UnknownColours // a colour space that has no RGB form
};

struct ErrorManager {
    jpeg_error_mgr pub; // first, so that libjpeg's err pointer is ours too
    std::jmp_buf jump;
    Outcome outcome;
    int code;
};

extern "C" void ExitOnError(j_common_ptr cinfo)
{
    auto* error = reinterpret_cast<ErrorManager*>(cinfo->err);
    error->code = error->pub.msg_code;
    // With no backing store, going past max_memory_to_use is the only way to
    // this code: it is our limit, not a fault of the file.
    error->outcome = error->code == JERR_NO_BACKING_STORE ? Outcome::OverMemory : Outcome::LibraryError;
    std::longjmp(error->jump, 1);
}

// Warnings and trace messages are ignored, and nothing is ever printed.
extern "C" void IgnoreMessage(j_common_ptr, int) {}
extern "C" void PrintNothing(j_common_ptr) {}

void InitErrors(ErrorManager& error)
{
    jpeg_std_error(&error.pub);
    error.pub.error_exit = ExitOnError;
    error.pub.emit_message = IgnoreMessage;
    error.pub.output_message = PrintNothing;
    error.outcome = Outcome::Done;
    error.code = 0;
}

// Called by libjpeg between pieces of work; while a multi-scan file is read
// it stops at the first scan beyond the limit.
struct ScanMonitor {
    jpeg_progress_mgr pub; // first, so that libjpeg's progress pointer is ours too
    int maxScans;
};

extern "C" void CountScans(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor)
        return;
    const auto* monitor = reinterpret_cast<ScanMonitor*>(cinfo->progress);
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > monitor->maxScans) {
        auto* error = reinterpret_cast<ErrorManager*>(cinfo->err);
        error->outcome = Outcome::TooManyScans;
        std::longjmp(error->jump, 1);
    }
}

TPixel Rgb(unsigned red, unsigned green, unsigned blue)
{
    return static_cast<TPixel>(red << 16 | green << 8 | blue);
}

// One RGB channel of a CMYK pixel: the light that both its ink and the black
// let through, 255 * (1 - ink) * (1 - black) rounded, from 255 - ink and
// 255 - black.
unsigned Light(unsigned clearOfInk, unsigned clearOfBlack) { return (clearOfInk * clearOfBlack + 127) / 255; }

// No bitmap holds more than TBitmap::MaxPixels, whatever the caller allows.
std::int64_t MaxPixels(const JpegLimits& limits) { return std::min(limits.MaxPixels, TBitmap::MaxPixels); }

struct Decoder {
    jpeg_decompress_struct cinfo;
    ErrorManager error;
    ScanMonitor monitor;
    bool cmyk;     // rows come as CMYK, which we convert ourselves
    bool inverted; // Adobe's CMYK, stored as 255 - ink
};

// Reads the header, checks it against the limits and starts the decoder,
// which for a multi-scan file reads all of its scans. No pixel buffer of ours
// exists yet.
Outcome StartDecoding(Decoder* d, const std::uint8_t* data, std::size_t size, const JpegLimits* limits)
{
    if (setjmp(d->error.jump))
        return d->error.outcome;
    jpeg_create_decompress(&d->cinfo);
    d->cinfo.mem->max_memory_to_use = static_cast<long>(std::min<std::size_t>(limits->MaxMemory, LONG_MAX));
    d->monitor.pub.progress_monitor = CountScans;
    d->monitor.maxScans = limits->MaxScans;
    d->cinfo.progress = &d->monitor.pub;
    jpeg_mem_src(&d->cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&d->cinfo, TRUE);

    if (std::int64_t{d->cinfo.image_width} * d->cinfo.image_height > MaxPixels(*limits))
        return Outcome::TooLarge;
    switch (d->cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
        d->cinfo.out_color_space = JCS_RGB;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        // libjpeg turns YCCK into CMYK; neither into RGB.
        d->cinfo.out_color_space = JCS_CMYK;
        d->cmyk = true;
        d->inverted = d->cinfo.saw_Adobe_marker;
        break;
    default:
        return Outcome::UnknownColours;
    }
    d->cinfo.dct_method = JDCT_FLOAT;
    jpeg_start_decompress(&d->cinfo);
    return Outcome::Done;
}

// Decodes every row into `pixels` (output_width * output_height words).
Outcome ReadPixels(Decoder* d, TPixel* pixels)
{
    if (setjmp(d->error.jump))
        return d->error.outcome;
    const JDIMENSION width = d->cinfo.output_width;
    JSAMPARRAY row = (*d->cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&d->cinfo), JPOOL_IMAGE,
                                                   width * static_cast<JDIMENSION>(d->cinfo.output_components), 1);
    while (d->cinfo.output_scanline < d->cinfo.output_height) {
        TPixel* out = pixels + static_cast<std::size_t>(d->cinfo.output_scanline) * width;
        jpeg_read_scanlines(&d->cinfo, row, 1);
        const JSAMPLE* in = row[0];
        if (!d->cmyk) {
            for (JDIMENSION x = 0; x < width; ++x, in += 3)
                out[x] = Rgb(in[0], in[1], in[2]);
        } else if (d->inverted) {
            for (JDIMENSION x = 0; x < width; ++x, in += 4)
                out[x] = Rgb(Light(in[0], in[3]), Light(in[1], in[3]), Light(in[2], in[3]));
        } else {
            for (JDIMENSION x = 0; x < width; ++x, in += 4)
                out[x] = Rgb(Light(255u - in[0], 255u - in[3]), Light(255u - in[1], 255u - in[3]),
                             Light(255u - in[2], 255u - in[3]));
        }
    }
    jpeg_finish_decompress(&d->cinfo);
    return Outcome::Done;
}

class DecoderGuard {
public:
    explicit DecoderGuard(Decoder& decoder) : decoder_(decoder) {}
    DecoderGuard(const DecoderGuard&) = delete;
    DecoderGuard& operator=(const DecoderGuard&) = delete;
    // Safe on a decoder that was never created: its memory manager is null.
    ~DecoderGuard() { jpeg_destroy_decompress(&decoder_.cinfo); }

private:
    Decoder& decoder_;
};

[[noreturn]] void Throw(Outcome outcome, const Decoder& d, const JpegLimits& limits)
{
    switch (outcome) {
    case Outcome::TooLarge:
        throw JpegRefusedError("Image JPEG trop grande : " + std::to_string(d.cinfo.image_width) + " x " +
                               std::to_string(d.cinfo.image_height) + " pixels (au plus " +
                               std::to_string(MaxPixels(limits)) + " pixels)");
    case Outcome::TooManyScans:
        throw JpegRefusedError("Image JPEG refusée : plus de " + std::to_string(limits.MaxScans) +
                               " passes de décodage progressif");
    case Outcome::OverMemory:
        throw JpegRefusedError("Image JPEG refusée : son décodage demanderait plus de " +
                               std::to_string(limits.MaxMemory >> 20) + " Mio de mémoire");
    case Outcome::UnknownColours:
        throw JpegRefusedError("Image JPEG refusée : espace de couleurs inconnu (" +
                               std::to_string(d.cinfo.num_components) + " composantes)");
    case Outcome::Done:
    case Outcome::LibraryError:
        break;
    }
    throw JpegError(d.error.code);
}

// libjpeg's destination: a buffer of ours, grown with realloc and freed by the
// guard, so that nothing leaks when libjpeg stops half-way.
struct Encoder {
    jpeg_compress_struct cinfo;
    ErrorManager error;
    jpeg_destination_mgr destination;
    unsigned char* data;
    std::size_t capacity;
    std::size_t size; // bytes written, known once the encoding has finished
};

Encoder* EncoderOf(j_compress_ptr cinfo)
{
    // The destination manager is a member of the Encoder that owns cinfo.
    return reinterpret_cast<Encoder*>(reinterpret_cast<char*>(cinfo->dest) - offsetof(Encoder, destination));
}

extern "C" void StartDestination(j_compress_ptr) {}

extern "C" boolean GrowDestination(j_compress_ptr cinfo)
{
    Encoder* e = EncoderOf(cinfo);
    const std::size_t capacity = e->capacity * 2;
    auto* grown = static_cast<unsigned char*>(std::realloc(e->data, capacity));
    if (grown == nullptr)
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
    e->data = grown;
    // libjpeg's convention: a full buffer is handed over whole.
    e->destination.next_output_byte = grown + e->capacity;
    e->destination.free_in_buffer = capacity - e->capacity;
    e->capacity = capacity;
    return TRUE;
}

extern "C" void EndDestination(j_compress_ptr cinfo)
{
    Encoder* e = EncoderOf(cinfo);
    e->size = e->capacity - e->destination.free_in_buffer;
}

Outcome Compress(Encoder* e, const TPixel* pixels, JDIMENSION width, JDIMENSION height)
{
    if (setjmp(e->error.jump))
        return e->error.outcome;
    jpeg_create_compress(&e->cinfo);
    e->capacity = 64 * 1024;
    e->data = static_cast<unsigned char*>(std::malloc(e->capacity));
    if (e->data == nullptr)
        ERREXIT1(&e->cinfo, JERR_OUT_OF_MEMORY, 0);
    e->destination.init_destination = StartDestination;
    e->destination.empty_output_buffer = GrowDestination;
    e->destination.term_destination = EndDestination;
    e->destination.next_output_byte = e->data;
    e->destination.free_in_buffer = e->capacity;
    e->cinfo.dest = &e->destination;

    e->cinfo.image_width = width;
    e->cinfo.image_height = height;
    e->cinfo.input_components = 3;
    e->cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&e->cinfo);
    jpeg_set_quality(&e->cinfo, 90, TRUE);
    e->cinfo.dct_method = JDCT_FLOAT;
    jpeg_start_compress(&e->cinfo, TRUE);

    JSAMPARRAY row = (*e->cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&e->cinfo), JPOOL_IMAGE,
                                                   width * 3, 1);
    while (e->cinfo.next_scanline < height) {
        const TPixel* in = pixels + static_cast<std::size_t>(e->cinfo.next_scanline) * width;
        JSAMPLE* out = row[0];
        for (JDIMENSION x = 0; x < width; ++x, out += 3) {
            out[0] = static_cast<JSAMPLE>(in[x] >> 16);
            out[1] = static_cast<JSAMPLE>(in[x] >> 8);
            out[2] = static_cast<JSAMPLE>(in[x]);
        }
        jpeg_write_scanlines(&e->cinfo, row, 1);
    }
    jpeg_finish_compress(&e->cinfo);
    return Outcome::Done;
}

class EncoderGuard {
public:
    explicit EncoderGuard(Encoder& encoder) : encoder_(encoder) {}
    EncoderGuard(const EncoderGuard&) = delete;
    EncoderGuard& operator=(const EncoderGuard&) = delete;
    ~EncoderGuard()
    {
        jpeg_destroy_compress(&encoder_.cinfo);
        std::free(encoder_.data);
    }

private:
    Encoder& encoder_;
};

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::vector<std::uint8_t> ReadWholeFile(const std::string& path, std::size_t maxBytes)
{
    const std::unique_ptr<std::FILE, CloseFile> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        throw FileOpenError(path);
    std::vector<std::uint8_t> content;
    std::uint8_t chunk[64 * 1024];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        content.insert(content.end(), chunk, chunk + got);
        if (content.size() > maxBytes)
            throw JpegRefusedError("Le fichier " + path + " est trop grand pour être chargé");
    }
    // A folder opens but cannot be read.
    if (std::ferror(file.get()) != 0)
        throw FileOpenError(path);
    return content;
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Creates a new file beside `target`, named after it with a random suffix so
// that it cannot clash with another file or another save.
int CreateTemporary(const std::filesystem::path& target, std::filesystem::path& temporary)
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%016llx", static_cast<unsigned long long>(random()));
        temporary = target;
        temporary.replace_filename("." + target.filename().string() + suffix);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Makes a rename in `folder` durable. Failing here loses nothing: the file
// is complete under its new name.
void SyncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool IsJpegExtension(std::string_view extension)
{
    auto same = [](std::string_view a, std::string_view b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return (x >= 'A' && x <= 'Z' ? static_cast<char>(x - 'A' + 'a') : x) == y;
        });
    };
    return same(extension, "jpg") || same(extension, "jpeg");
}

} // namespace

void DecodeJpeg(std::span<const std::uint8_t> data, TBitmap& bitmap, const JpegLimits& limits)
{
    Decoder decoder{};
    InitErrors(decoder.error);
    decoder.cinfo.err = &decoder.error.pub;
    DecoderGuard guard(decoder);

    Outcome outcome = StartDecoding(&decoder, data.data(), data.size(), &limits);
    if (outcome != Outcome::Done)
        Throw(outcome, decoder, limits);
    const auto width = static_cast<std::int32_t>(decoder.cinfo.output_width);
    const auto height = static_cast<std::int32_t>(decoder.cinfo.output_height);
    std::vector<TPixel> pixels;
    try {
        pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    } catch (const std::bad_alloc&) {
        throw JpegError(JERR_OUT_OF_MEMORY); // as when libjpeg runs short itself
    }
    outcome = ReadPixels(&decoder, pixels.data());
    if (outcome != Outcome::Done)
        Throw(outcome, decoder, limits);
    bitmap.Assign(width, height, std::move(pixels));
}

void LoadJpegFile(const std::string& path, TBitmap& bitmap, const JpegLimits& limits)
{
    DecodeJpeg(ReadWholeFile(path, limits.MaxFileBytes), bitmap, limits);
}

std::vector<std::uint8_t> EncodeJpeg(const TBitmap& bitmap)
{
    Encoder encoder{};
    InitErrors(encoder.error);
    encoder.cinfo.err = &encoder.error.pub;
    EncoderGuard guard(encoder);

    const Outcome outcome = Compress(&encoder, bitmap.Pixels().data(), static_cast<JDIMENSION>(bitmap.Width()),
                                     static_cast<JDIMENSION>(bitmap.Height()));
    if (outcome != Outcome::Done)
        throw JpegError(encoder.error.code);
    return {encoder.data, encoder.data + encoder.size};
}

void SaveJpegFile(const std::string& path, const TBitmap& bitmap)
{
    const std::vector<std::uint8_t> bytes = EncodeJpeg(bitmap);

    // Through a symbolic link, the file it points to is the one replaced.
    std::error_code ignored;
    std::filesystem::path target = std::filesystem::weakly_canonical(path, ignored);
    if (target.empty())
        target = path;
    // A read-only file is not replaced, even though its folder would allow it.
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && (S_ISDIR(existing.st_mode) || ::access(target.c_str(), W_OK) != 0))
        throw FileCreateError(path);

    std::filesystem::path temporary;
    const int fd = CreateTemporary(target, temporary);
    if (fd < 0)
        throw FileCreateError(path);
    if (exists)
        ::fchmod(fd, existing.st_mode & 07777); // the replacement keeps the file's permissions
    bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        throw FileCreateError(path);
    }
    SyncFolder(target.parent_path());
}

std::optional<std::string> JpegFileName(std::string_view confirmed)
{
    const std::size_t slash = confirmed.rfind('/');
    const std::string_view element = confirmed.substr(slash == std::string_view::npos ? 0 : slash + 1);
    if (element.empty() || element == "." || element == "..")
        return std::nullopt;
    const std::size_t dot = element.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return std::string(confirmed) + ".jpg";
    if (IsJpegExtension(element.substr(dot + 1)))
        return std::string(confirmed);
    return std::nullopt;
}
