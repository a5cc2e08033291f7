#pragma once
// Reading and writing whole files: the one way in which the program and
// ondulix-render read and write picture files.
//
// Reading takes a regular file whole, up to a cap. The file is opened without
// waiting (a named pipe with no writer does not block) and refused before a
// byte is read when it is not a regular file or is longer than the cap, so a
// device such as /dev/zero or a huge file costs nothing.
//
// Writing never leaves a half-written file under the target's name, nor a
// temporary file beside it: the bytes go to a temporary file with a short
// name in the target's folder, which is flushed to disk, then renamed over
// the target, and the folder is flushed in turn. On any failure the temporary
// is removed and the target is as it was. What may be replaced is decided by
// ResolveSaveTarget (save_target.h): regular files and links to them only.
//
// Errors: FileOpenError and FileCreateError, naming the file and the cause.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The content of the regular file at `path` (UTF-8), at most `maxBytes` long.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path, std::size_t maxBytes);

// A file written in pieces and put in place whole by Commit. Destroying a
// writer that was not committed abandons the write: the temporary goes and
// the target stays as it was.
class AtomicFileWriter {
public:
    // Checks the target and creates the temporary; FileCreateError if either
    // cannot be done, in which case nothing on disk has changed.
    explicit AtomicFileWriter(std::string path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Adds bytes to the file; FileCreateError on a failed write.
    void Write(std::span<const std::uint8_t> bytes);

    // Write for the callbacks of C libraries, which must not throw: false
    // once a write has failed, and the failure is thrown by ThrowIfFailed
    // or Commit.
    bool TryWrite(std::span<const std::uint8_t> bytes) noexcept;
    void ThrowIfFailed() const;

    // Flushes the file to disk and renames it over the target; FileCreateError
    // if any step fails, the target then being as it was.
    void Commit();

    const std::string& Path() const { return path_; }

private:
    bool Flush() noexcept;
    void Abandon() noexcept;
    [[noreturn]] void Fail(int error);

    std::string path_;   // as given, for messages
    std::string name_;   // the target's last element, in folder_
    int folder_ = -1;    // the target's folder
    int file_ = -1;      // the temporary, while open
    char temporary_[32] = {};
    int entry_ = -1;     // in the table of temporaries
    std::vector<std::uint8_t> buffer_;
    std::optional<int> error_; // errno of the first failed write
    bool committed_ = false;
};

// Writes `bytes` as the whole content of the file at `path` through an
// AtomicFileWriter.
void WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes);
