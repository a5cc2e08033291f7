/*
 * Checks whole-file reading and atomic writing against real files in a SaveSandbox. Reading must
 * refuse what is not a regular file within the cap, with a precise cause. Writing goes to a
 * temporary that replaces the target on Commit and disappears if the writer is destroyed first or
 * a termination signal arrives. The write tests compare the folder or the target before and after
 * to show that nothing else changed.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/temporary_files.h"
#include "tests/support/save_cases.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes the bytes of the string without a terminating null.
Bytes Text(const std::string& text) { return {text.begin(), text.end()}; }

// Reading refuses all that is not a regular file within the cap, without
// reading it, and a named pipe with no writer does not make it wait.
TEST(ReadWholeFile, TakesRegularFilesWithinTheCapOnly)
{
    SaveSandbox box;
    box.MakeFile("image.jpg", "0123456789");
    box.MakeFile("empty.jpg", "");
    box.MakeFolder("folder.jpg");
    box.MakePipe("pipe.jpg");
    box.MakeLink("link-to-pipe.jpg", "pipe.jpg");
    box.MakeLink("dangling.jpg", "absent.jpg");
    box.MakeLink("loop.jpg", "loop.jpg");
    box.MakeSocket("socket.jpg");
    {
        // Sparse: over the cap without taking the room.
        const int fd = ::open(box.File("huge.jpg").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        // The size becomes 2^40 bytes, far over the 2^30 cap of its case, while the file holds no
        // data.
        ASSERT_EQ(::ftruncate(fd, off_t{1} << 40), 0);
        ::close(fd);
    }
    std::string noDevice;
    // Making a device may not be possible here; the check at the end runs only if it was.
    const bool device = box.MakeDevice("zero.jpg", 1, 5, noDevice);

    struct Case {
        std::string name;
        std::size_t cap;
        // The cap is inclusive: ten bytes pass with a cap of 10 and fail with 9, and an empty file
        // passes with 0.
        std::optional<std::string> content; // or the cause of the refusal
        std::string cause;
    };
    const std::vector<Case> cases = {
        {"image.jpg", 10, "0123456789", ""},
        {"image.jpg", 9, std::nullopt, "fichier trop grand (plus de 9 octets)"},
        {"empty.jpg", 0, "", ""},
        {"huge.jpg", std::size_t{1} << 30, std::nullopt, "fichier trop grand (plus de 1 Gio)"},
        {"absent.jpg", 100, std::nullopt, "fichier introuvable"},
        {"folder.jpg", 100, std::nullopt, "n'est pas un fichier ordinaire (dossier)"},
        {"pipe.jpg", 100, std::nullopt, "n'est pas un fichier ordinaire (tube nommé)"},
        {"link-to-pipe.jpg", 100, std::nullopt, "n'est pas un fichier ordinaire (tube nommé)"},
        {"socket.jpg", 100, std::nullopt, "n'est pas un fichier ordinaire (socket)"},
        {"dangling.jpg", 100, std::nullopt, "fichier introuvable"},
        {"loop.jpg", 100, std::nullopt, "boucle de liens symboliques"},
        {std::string(256, 'n'), 100, std::nullopt, "nom trop long"},
        {"/dev/zero", 100, std::nullopt, "n'est pas un fichier ordinaire (périphérique)"},
    };
    for (const Case& c : cases) {
        // A name with a leading slash is used as it stands, so that /dev/zero is not looked for
        // inside the sandbox.
        const std::string path = c.name.starts_with("/") ? c.name : box.File(c.name);
        try {
            const Bytes content = ReadWholeFile(path, c.cap);
            // If a file that should be refused is read after all, the expected side is empty and
            // the comparison fails.
            EXPECT_EQ(std::optional<Bytes>(content), c.content ? std::optional<Bytes>(Text(*c.content)) : std::nullopt)
                << c.name;
        } catch (const FileOpenError& error) {
            EXPECT_FALSE(c.content) << c.name << ": " << error.what();
            EXPECT_EQ(error.what(), "Impossible d'ouvrir le fichier " + path + " : " + c.cause);
        }
    }
    if (device) {
        EXPECT_THROW(ReadWholeFile(box.File("zero.jpg"), 100), FileOpenError);
    }
}

TEST(ReadWholeFile, AFileWeMayNotReadIsRefused)
{
    SaveSandbox box;
    box.MakeFile("secret.jpg", "x", 0000);
    // Root can read a file whatever its mode, so when the tests run as root the read is done as
    // another user.
    const SaveSetup asUser{.AsNobody = ::geteuid() == 0};
    if (asUser.AsNobody) {
        // The other user must be able to pass through the folder, so that the refusal comes from
        // the file's own mode.
        ASSERT_EQ(::chmod(box.Path().c_str(), 0755), 0);
    }
    const std::string path = box.File("secret.jpg");
    EXPECT_EQ(SaveInChild(asUser, [&] { ReadWholeFile(path, 100); }),
              "Impossible d'ouvrir le fichier " + path + " : permission refusée");
}

TEST(AtomicFileWriter, TakesDataInPiecesAndPutsItInPlaceWhole)
{
    SaveSandbox box;
    box.MakeFile("picture.png", "old");
    const std::string path = box.File("picture.png");
    Bytes expected;
    {
        AtomicFileWriter writer(path);
        // Pieces smaller, equal to and larger than the writer's buffer.
        for (const std::size_t size : {1u, 7u, 65536u, 3u, 200000u, 65535u}) {
            // Each piece is filled with its size modulo 256, giving 1, 7, 0, 3, 64 and 255. The
            // values differ, so pieces that were swapped or lost would show.
            const Bytes piece(size, static_cast<std::uint8_t>(size));
            writer.Write(piece);
            expected.insert(expected.end(), piece.begin(), piece.end());
            // The cap of 10 is enough for "old", and a target already replaced by a larger file
            // would be refused.
            EXPECT_EQ(ReadWholeFile(path, 10), Text("old")) << "the target changes only on Commit";
        }
        writer.Commit();
    }
    // With the exact size as cap, a file even one byte too long is refused.
    EXPECT_EQ(ReadWholeFile(path, expected.size()), expected);
    EXPECT_EQ(box.Temporaries(), std::vector<std::string>{});
}

TEST(AtomicFileWriter, AbandonedWriteLeavesTheTargetAsItWas)
{
    SaveSandbox box;
    box.MakeFile("picture.png", "old");
    const auto before = box.Snapshot();
    {
        AtomicFileWriter writer(box.File("picture.png"));
        writer.Write(Text("new content"));
        // Shows that a temporary does exist at this point, so the unchanged folder below means
        // that it was removed.
        EXPECT_EQ(box.Temporaries().size(), 1u);
    }
    EXPECT_EQ(box.Snapshot(), before);
    {
        // With no file of that name before, an abandoned write must not leave even an empty one.
        AtomicFileWriter writer(box.File("new.png"));
        writer.Write(Text("new content"));
    }
    EXPECT_EQ(box.Snapshot(), before);
}

// A process stopped by SIGINT, SIGTERM or SIGHUP in the middle of a save
// leaves no temporary, and still ends by that signal; an ignored signal stays
// ignored.
TEST(TemporaryFiles, RemovedWhenASignalStopsTheProcess)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        for (const bool ignored : {false, true}) {
            SaveSandbox box;
            box.MakeFile("picture.jpg", "old");
            const auto before = box.Snapshot();
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // The disposition is set before the handlers are installed, because
                // RemoveTemporariesOnTermination has to leave an ignored signal ignored.
                std::signal(signal, ignored ? SIG_IGN : SIG_DFL);
                RemoveTemporariesOnTermination();
                AtomicFileWriter writer(box.File("picture.jpg"));
                // A signal that is not ignored ends the child at raise, with no destructor run, so
                // the handler alone can remove the temporary. If it is ignored, the child goes on
                // to _exit, which runs no destructors either: the temporary is still there and the
                // exit code is 0.
                writer.Write(Text("half a picture"));
                ::raise(signal);
                ::_exit(box.Temporaries().size() == 1 ? 0 : 1);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            if (ignored) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << signal << " should be ignored";
            } else {
                // The process must end by the signal itself, not by an exit code, so that its
                // parent can tell why it stopped.
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
                EXPECT_EQ(box.Snapshot(), before) << signal;
            }
        }
    }
}

TEST(AtomicFileWriter, EmptyNameIsRefused)
{
    try {
        AtomicFileWriter writer("");
        ADD_FAILURE() << "an empty name was accepted";
    } catch (const FileCreateError& error) {
        // The two spaces before the colon stand on either side of the empty name.
        EXPECT_STREQ(error.what(), "Impossible de créer le fichier  : nom de fichier vide");
    }
}

} // namespace
