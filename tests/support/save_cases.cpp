/*
 * Builds awkward save targets in a throwaway folder, runs a save against them in a forked child,
 * and compares the folder before and after. A row of the table fills a sandbox and returns a
 * SaveSetup, which then steers both the child (size limit, user) and the final check (expected
 * cause, or the file written with its mode and owner). Snapshots are sorted lines of text that
 * begin with the entry's relative name and a space, and the search for temporaries and the
 * comparison of the other entries both depend on that layout. The snapshot used as the starting
 * point has to be taken after the row has built its target and before the save runs.
 */
#include "tests/support/save_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/temporary_files.h"

namespace {

// Its 32 bytes are under the 256-byte bound in Describe, so a snapshot shows this text in full and
// a failed comparison can be read directly.
const std::string OldContent = "ancien contenu, octet pour octet";

// Turns a failed set-up step into an exception carrying the current errno text, so that a test
// stops instead of running against a half-built target.
void Check(bool ok, const std::string& what)
{
    if (!ok)
        throw std::runtime_error(what + ": " + std::strerror(errno));
}

// A mount namespace of this process's own, made once: what it mounts is seen
// by its children (ondulix-render) and vanishes when it exits.
bool PrivateMounts(std::string& why)
{
    // The static initialiser runs once per process and its result is kept, failure included: later
    // calls neither unshare again nor retry. An empty string stands for success.
    static const std::string failure = [] {
        if (::unshare(CLONE_NEWNS) != 0)
            return std::string("no mount namespace here (") + std::strerror(errno) + ")";
        // A new namespace starts with the propagation settings of the old one. Where "/" is
        // shared, mounts made here would still spread back to the parent namespace, so the whole
        // tree is made private first.
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("mounts cannot be made private here (") + std::strerror(errno) + ")";
        return std::string();
    }();
    why = failure;
    return failure.empty();
}

// Gives one line per entry, so that two states of the sandbox can be compared as strings. The
// shown name comes first and is followed by a space; Temporaries and ExpectSaveOutcome cut the
// line there.
std::string Describe(const std::string& path, const std::string& shown)
{
    struct stat status {};
    // lstat describes a link itself, so a link that was replaced by a regular file shows up as a
    // change.
    if (::lstat(path.c_str(), &status) != 0)
        return shown + " (gone)";
    std::ostringstream out;
    // st_mode is printed whole, type bits included: a regular file with 0644 reads "mode 100644".
    // The stream goes back to decimal for the link count and the owner.
    out << shown << " mode " << std::oct << status.st_mode << std::dec << " links " << status.st_nlink << " owner "
        << status.st_uid << ':' << status.st_gid;
    if (S_ISLNK(status.st_mode)) {
        char target[4096];
        const ssize_t size = ::readlink(path.c_str(), target, sizeof target);
        // readlink adds no terminating zero, so the returned size sets the length; an error gives
        // an empty target.
        out << " -> " << std::string(target, size > 0 ? static_cast<std::size_t>(size) : 0);
    } else if (S_ISREG(status.st_mode)) {
        // Only regular files are opened: opening a named pipe for reading would block until a
        // writer came.
        std::ifstream in(path, std::ios::binary);
        const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Old files are short and kept whole; a written picture by its hash.
        if (content.size() <= 256)
            out << " content '" << content << "'";
        else
            out << " content of " << content.size() << " bytes, hash " << std::hash<std::string>{}(content);
    } else if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) {
        out << " device " << major(status.st_rdev) << ':' << minor(status.st_rdev);
    }
    return out.str();
}

// Goes down the tree depth first, with `shown` as the path relative to the sandbox ("" at the top,
// then "folder/"). A folder that cannot be opened adds nothing beneath its own entry.
void Walk(const std::string& folder, const std::string& shown, std::vector<std::string>& entries)
{
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // Following these two entries would make the recursion endless.
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "/" + name;
        entries.push_back(Describe(path, shown + name));
        struct stat status {};
        // Since lstat does not follow links, a link to a folder is listed but not entered, and
        // link loops cannot trap the walk.
        if (::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
            Walk(path, shown + name + "/", entries);
    }
    ::closedir(dir);
}

// `bytes` counts the extension: 255 with ".png" gives 251 letters and the four-byte extension. It
// must be no smaller than the extension, or the unsigned subtraction wraps round.
std::string LongName(std::size_t bytes, const std::string& extension)
{
    return std::string(bytes - extension.size(), 'n') + extension;
}

bool IsRoot() { return ::geteuid() == 0; }

// Permission rows: root may write anything, so they run as an ordinary user
// when the tests run as root.
SaveSetup AsOrdinaryUser(SaveSandbox& box, SaveSetup setup)
{
    // A process that is not root already obeys permission bits, so only root needs the change of
    // user.
    setup.AsNobody = IsRoot();
    // mkdtemp creates the sandbox with mode 0700. Unless it is opened to others, the ordinary user
    // would be stopped at the sandbox itself and not at the file or folder under test.
    if (setup.AsNobody)
        Check(::chmod(box.Path().c_str(), 0755) == 0, "chmod sandbox");
    return setup;
}

// Each row holds a function, so nothing is created on disk until a test calls Setup with its own
// sandbox. A row with a Cause expects a refusal that changes nothing; a row with Written expects
// that file to hold the picture. Row names become part of test names, so they keep to letters and
// digits.
std::vector<SaveCase> MakeCases()
{
    using S = SaveSandbox&;
    using E = const std::string&;
    std::vector<SaveCase> cases = {
        {"NewFile", [](S, E ext) { return SaveSetup{.Path = "image" + ext, .Written = "image" + ext}; }},
        {"ExistingFileKeepsModeAndOwner",
         [](S box, E ext) {
             box.MakeFile("image" + ext, OldContent, 0640);
             SaveSetup setup{.Path = "image" + ext, .Written = "image" + ext, .Mode = 0640};
             if (IsRoot()) {
                 // Giving a file to another user takes root's privileges, so the owner is only
                 // expected to survive when the test could set it.
                 Check(::chown(box.File("image" + ext).c_str(), 1234, 5678) == 0, "chown");
                 setup.Owner = 1234;
             }
             return setup;
         }},
        {"LinkToFileReplacesTheFileAndKeepsTheLink",
         [](S box, E ext) {
             // Mode 0604 differs from the 0644 default, so a save that loses the old bits is
             // noticed. Written names the real file, which leaves the link among the entries that
             // must stay unchanged.
             box.MakeFile("real" + ext, OldContent, 0604);
             box.MakeLink("link" + ext, "real" + ext);
             return SaveSetup{.Path = "link" + ext, .Written = "real" + ext, .Mode = 0604};
         }},
        {"ChainOfLinksToAFileInAnotherFolder",
         [](S box, E ext) {
             box.MakeFolder("other");
             box.MakeFile("other/real" + ext, OldContent);
             // Relative link targets are resolved from the folder holding the link: a leads to b,
             // and b to the file in "other".
             box.MakeLink("b" + ext, "other/real" + ext);
             box.MakeLink("a" + ext, "b" + ext);
             return SaveSetup{.Path = "a" + ext, .Written = "other/real" + ext, .Mode = 0644};
         }},
        {"LinkToNothing",
         [](S box, E ext) {
             box.MakeLink("link" + ext, "absent" + ext);
             return SaveSetup{.Path = "link" + ext, .Cause = "lien symbolique vers un fichier absent"};
         }},
        {"LoopOfLinks",
         [](S box, E ext) {
             box.MakeLink("a" + ext, "b" + ext);
             box.MakeLink("b" + ext, "a" + ext);
             return SaveSetup{.Path = "a" + ext, .Cause = "boucle de liens symboliques"};
         }},
        {"LinkToItself",
         [](S box, E ext) {
             box.MakeLink("self" + ext, "self" + ext);
             return SaveSetup{.Path = "self" + ext, .Cause = "boucle de liens symboliques"};
         }},
        {"Folder",
         [](S box, E ext) {
             box.MakeFolder("folder" + ext);
             return SaveSetup{.Path = "folder" + ext, .Cause = "n'est pas un fichier ordinaire (dossier)"};
         }},
        {"LinkToFolder",
         [](S box, E ext) {
             box.MakeFolder("folder");
             box.MakeLink("link" + ext, "folder");
             return SaveSetup{.Path = "link" + ext, .Cause = "n'est pas un fichier ordinaire (dossier)"};
         }},
        {"NullDevice",
         [](S box, E ext) {
             SaveSetup setup{.Path = "null" + ext, .Cause = "n'est pas un fichier ordinaire (périphérique)"};
             // MakeDevice puts its reason straight into Skip and leaves it empty on success, so
             // its result needs no test here.
             box.MakeDevice("null" + ext, 1, 3, setup.Skip);
             return setup;
         }},
        {"FullDevice",
         [](S box, E ext) {
             SaveSetup setup{.Path = "full" + ext, .Cause = "n'est pas un fichier ordinaire (périphérique)"};
             box.MakeDevice("full" + ext, 1, 7, setup.Skip);
             return setup;
         }},
        {"LinkToDevice",
         [](S box, E ext) {
             SaveSetup setup{.Path = "link" + ext, .Cause = "n'est pas un fichier ordinaire (périphérique)"};
             // Without the device the link would dangle and meet a different refusal, so it is
             // made only once the device exists.
             if (box.MakeDevice("null", 1, 3, setup.Skip))
                 box.MakeLink("link" + ext, "null");
             return setup;
         }},
        {"NamedPipeWithNoReader",
         [](S box, E ext) {
             box.MakePipe("pipe" + ext);
             return SaveSetup{.Path = "pipe" + ext, .Cause = "n'est pas un fichier ordinaire (tube nommé)"};
         }},
        {"LinkToNamedPipe",
         [](S box, E ext) {
             box.MakePipe("pipe");
             box.MakeLink("link" + ext, "pipe");
             return SaveSetup{.Path = "link" + ext, .Cause = "n'est pas un fichier ordinaire (tube nommé)"};
         }},
        {"Socket",
         [](S box, E ext) {
             box.MakeSocket("socket" + ext);
             return SaveSetup{.Path = "socket" + ext, .Cause = "n'est pas un fichier ordinaire (socket)"};
         }},
        {"LinkToSocket",
         [](S box, E ext) {
             box.MakeSocket("socket");
             box.MakeLink("link" + ext, "socket");
             return SaveSetup{.Path = "link" + ext, .Cause = "n'est pas un fichier ordinaire (socket)"};
         }},
        {"HardLinkedFile",
         [](S box, E ext) {
             box.MakeFile("image" + ext, OldContent);
             // The second name raises the link count to 2, the number quoted in the expected
             // cause.
             Check(::link(box.File("image" + ext).c_str(), box.File("other-name" + ext).c_str()) == 0, "link");
             return SaveSetup{.Path = "image" + ext,
                              .Cause = "fichier à 2 liens physiques (enregistrez sous un autre nom)"};
         }},
        {"MissingFolder",
         [](S, E ext) { return SaveSetup{.Path = "absent/image" + ext, .Cause = "dossier introuvable"}; }},
        {"FileInThePath",
         [](S box, E ext) {
             box.MakeFile("file", OldContent);
             return SaveSetup{.Path = "file/image" + ext, .Cause = "un élément du chemin n'est pas un dossier"};
         }},
        // The longest names: a temporary named after them would not fit.
        {"NewNameOf238Bytes",
         [](S, E ext) { return SaveSetup{.Path = LongName(238, ext), .Written = LongName(238, ext)}; }},
        {"NameOf255Bytes",
         [](S box, E ext) {
             // 255 bytes is the longest name Linux file systems commonly accept; the next row goes
             // one byte beyond it.
             const std::string name = LongName(255, ext);
             box.MakeFile(name, OldContent);
             return SaveSetup{.Path = name, .Written = name, .Mode = 0644};
         }},
        {"NameOf256Bytes", [](S, E ext) { return SaveSetup{.Path = LongName(256, ext), .Cause = "nom trop long"}; }},
        {"FullFileSystem",
         [](S box, E ext) {
             SaveSetup setup{.Path = "small/image" + ext, .Cause = "disque plein", .Large = true};
             std::string why;
             if (box.MountSmallFileSystem("small", 64 * 1024, why)) {
                 box.MakeFile("small/image" + ext, OldContent);
                 // With 4 KiB pages the old file takes one page and this one takes ten: 64 - 4 -
                 // 40 leaves 20 KiB, too little for the noisy picture.
                 box.MakeFile("small/other", std::string(40 * 1024, 'x')); // 20 KiB left
                 return setup;
             }
             // Where nothing can be mounted, a file-size limit makes the
             // write fail half-way all the same.
             box.MakeFolder("small");
             box.MakeFile("small/image" + ext, OldContent);
             // Hitting a size limit is a different error from a full disk, so the expected message
             // changes with the method.
             setup.Cause = "taille de fichier maximale dépassée";
             setup.FileSizeLimit = 20 * 1024;
             return setup;
         }},
        {"FileSizeLimit",
         [](S box, E ext) {
             box.MakeFile("image" + ext, OldContent);
             return SaveSetup{.Path = "image" + ext, .Cause = "taille de fichier maximale dépassée", .Large = true,
                              .FileSizeLimit = 20 * 1024};
         }},
        {"ReadOnlyFileSystem",
         [](S box, E ext) {
             SaveSetup setup{.Path = "readonly/image" + ext, .Cause = "système de fichiers en lecture seule"};
             std::string why;
             if (box.MountSmallFileSystem("readonly", 1024 * 1024, why)) {
                 box.MakeFile("readonly/image" + ext, OldContent);
                 // The old file has to be in place before this step, since nothing can be created
                 // on the mount afterwards.
                 if (box.RemountReadOnly("readonly", why))
                     return setup;
             }
             setup.Skip = "root ignores permission bits, and no read-only mount can be made here: " + why;
             return setup;
         }},
        {"ReadOnlyFile",
         [](S box, E ext) {
             // The folder is open to all, so the refusal can only come from the file's own 0444
             // bits.
             box.MakeFolder("folder", 0777);
             box.MakeFile("folder/image" + ext, OldContent, 0444);
             return AsOrdinaryUser(box, {.Path = "folder/image" + ext, .Cause = "permission refusée"});
         }},
        {"ReadOnlyFolder",
         [](S box, E ext) {
             box.MakeFolder("folder", 0777);
             box.MakeFile("folder/image" + ext, OldContent, 0666);
             // Here the file is writable and the folder is not. The folder is closed last because
             // an ordinary user could not have created the file in it otherwise.
             Check(::chmod(box.File("folder").c_str(), 0555) == 0, "chmod");
             return AsOrdinaryUser(box, {.Path = "folder/image" + ext, .Cause = "permission refusée"});
         }},
    };
    return cases;
}

} // namespace

SaveSandbox::SaveSandbox()
{
    std::string pattern = "/tmp/ondulix-save-XXXXXX";
    // mkdtemp replaces the X's inside the buffer it is given, so the path is copied only after the
    // call.
    Check(::mkdtemp(pattern.data()) != nullptr, "mkdtemp");
    path_ = pattern;
}

SaveSandbox::~SaveSandbox()
{
    // Mounts are detached newest first and before the deletion, because rm cannot empty a
    // read-only one. MNT_DETACH also lets go of a mount that is still in use.
    for (auto mount = mounts_.rbegin(); mount != mounts_.rend(); ++mount)
        ::umount2(mount->c_str(), MNT_DETACH);
    // Folders made read-only by a case are opened again so that everything
    // can go.
    std::system(("chmod -R u+rwx '" + path_ + "' 2>/dev/null; rm -rf '" + path_ + "'").c_str());
}

void SaveSandbox::MakeFile(const std::string& name, const std::string& bytes, mode_t mode) const
{
    // The umask would strip bits from a mode given to open, so the file starts at 0600 and fchmod
    // sets the exact bits afterwards. This also allows a 0444 file to be filled first.
    const int fd = ::open(File(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Check(fd >= 0, "create " + name);
    // A short write counts as a failure too, though errno may then say nothing useful.
    Check(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "write " + name);
    Check(::fchmod(fd, mode) == 0 && ::close(fd) == 0, "close " + name);
}

void SaveSandbox::MakeFolder(const std::string& name, mode_t mode) const
{
    // mkdir applies the umask, which commonly turns 0777 into 0755; the chmod restores the
    // requested bits.
    Check(::mkdir(File(name).c_str(), mode) == 0 && ::chmod(File(name).c_str(), mode) == 0, "mkdir " + name);
}

void SaveSandbox::MakeLink(const std::string& name, const std::string& target) const
{
    // The target is stored as given and need not exist, which is what lets rows build dangling
    // links and loops.
    Check(::symlink(target.c_str(), File(name).c_str()) == 0, "symlink " + name);
}

bool SaveSandbox::MakeDevice(const std::string& name, unsigned major, unsigned minor, std::string& why) const
{
    // Creating device nodes needs a privilege that containers often withhold, so a failure is
    // returned for the row to skip on and not thrown.
    if (::mknod(File(name).c_str(), S_IFCHR | 0666, makedev(major, minor)) == 0)
        return true;
    why = std::string("device nodes cannot be made here (") + std::strerror(errno) + ")";
    return false;
}

void SaveSandbox::MakePipe(const std::string& name) const
{
    Check(::mkfifo(File(name).c_str(), 0644) == 0, "mkfifo " + name);
}

void SaveSandbox::MakeSocket(const std::string& name) const
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = File(name);
    // The strict comparison keeps one byte for the terminating zero copied below.
    Check(path.size() < sizeof address.sun_path, "socket path");
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    Check(fd >= 0, "socket");
    // bind creates the socket's entry in the folder, and that entry remains after the descriptor
    // is closed.
    Check(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0, "bind " + name);
    ::close(fd);
}

bool SaveSandbox::MountSmallFileSystem(const std::string& name, std::size_t bytes, std::string& why)
{
    // The private namespace comes first, so that the mount below stays invisible to the rest of
    // the machine.
    if (!PrivateMounts(why))
        return false;
    MakeFolder(name);
    // For 64 KiB this reads "size=65536,mode=0755".
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", File(name).c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        why = std::string("tmpfs cannot be mounted here (") + std::strerror(errno) + ")";
        return false;
    }
    // Recorded only after a successful mount, for the destructor to detach.
    mounts_.push_back(File(name));
    return true;
}

bool SaveSandbox::RemountReadOnly(const std::string& name, std::string& why) const
{
    // A remount replaces the mount's flags, so the two set at mount time are repeated to keep
    // them.
    if (::mount(nullptr, File(name).c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0)
        return true;
    why = std::string("remounting read-only failed (") + std::strerror(errno) + ")";
    return false;
}

std::vector<std::string> SaveSandbox::Snapshot() const
{
    std::vector<std::string> entries;
    Walk(path_, "", entries);
    // readdir gives no fixed order; sorting makes two snapshots of the same state equal.
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::vector<std::string> SaveSandbox::Temporaries() const
{
    std::vector<std::string> found;
    for (const std::string& entry : Snapshot()) {
        // The search runs backwards from the first space, so slashes in a link target or in file
        // content are ignored. For "folder/.ondulix-x mode ..." it finds position 6 and the name
        // starts at 7. Sandbox names must therefore contain no spaces.
        const std::size_t slash = entry.rfind('/', entry.find(' '));
        const std::string name = entry.substr(slash == std::string::npos ? 0 : slash + 1);
        if (name.starts_with(".ondulix-"))
            found.push_back(entry);
    }
    return found;
}

const std::vector<SaveCase>& SaveCases()
{
    // Built on first use and kept, so indices and references into the table stay valid for the
    // whole run.
    static const std::vector<SaveCase> cases = MakeCases();
    return cases;
}

std::string SaveFailure(const std::string& path, const std::string& cause)
{
    // Compared in full with the text of the caught exception, so wording and punctuation must
    // match the writers' own.
    return "Impossible de créer le fichier " + path + " : " + cause;
}

std::optional<std::string> SaveInChild(const SaveSetup& setup, const std::function<void()>& run)
{
    int channel[2];
    Check(::pipe2(channel, O_CLOEXEC) == 0, "pipe");
    // The limit and the change of user cannot be undone by an ordinary process, so they are
    // confined to a child, which works on its own copy of the picture and of the sandbox object.
    const pid_t child = ::fork();
    Check(child >= 0, "fork");
    if (child == 0) {
        ::close(channel[0]);
        // Writing past RLIMIT_FSIZE raises SIGXFSZ, which kills a process by default; with the
        // signal ignored, the write fails with EFBIG and the writer can report it.
        IgnoreFileSizeSignal();
        const rlimit limit{setup.FileSizeLimit, setup.FileSizeLimit};
        // With no limit requested, setrlimit is not called and the inherited limit stays.
        bool ready = setup.FileSizeLimit == RLIM_INFINITY || ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
        if (setup.AsNobody)
            ready = ready && ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
        std::string message = ready ? "" : std::string("child set-up failed: ") + std::strerror(errno);
        if (ready) {
            try {
                run();
            } catch (const std::exception& error) {
                message = error.what();
            }
        }
        // The child ends through _exit: if it returned, its copy of the SaveSandbox would delete
        // the folder that the parent has yet to check.
        const bool written = ::write(channel[1], message.data(), message.size()) == static_cast<ssize_t>(message.size());
        ::_exit(written && message.empty() ? 0 : 1);
    }
    ::close(channel[1]);
    std::string message;
    char buffer[4096];
    ssize_t got = 0;
    // The parent has closed its own write end, so read returns 0 once the child is gone. Reading
    // before waitpid keeps a long message from blocking the child on a full pipe.
    while ((got = ::read(channel[0], buffer, sizeof buffer)) > 0)
        message.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Covers a child killed by a signal, which may have left no message.
    if (!WIFEXITED(status))
        return "the saving process did not exit normally";
    if (WEXITSTATUS(status) == 0)
        return std::nullopt;
    return message;
}

void ExpectSaveOutcome(const SaveSandbox& box, const SaveSetup& setup, const std::vector<std::string>& before,
                       const std::optional<std::string>& error, const std::string& shownPath,
                       const std::string& expected)
{
    EXPECT_EQ(box.Temporaries(), std::vector<std::string>{});
    if (!setup.Cause.empty()) {
        // A save that wrongly succeeds gives nullopt, which differs from any message and so fails
        // here as well.
        EXPECT_EQ(error, SaveFailure(shownPath, setup.Cause));
        EXPECT_EQ(box.Snapshot(), before);
        return;
    }
    // An ASSERT leaves this function at once, since the checks below mean nothing after a failed
    // save.
    ASSERT_EQ(error, std::nullopt);
    const std::string written = box.File(setup.Written);
    struct stat status {};
    ASSERT_EQ(::lstat(written.c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_nlink, 1u);
    if (setup.Mode) {
        // The mask removes the file type: 0100640 becomes 0640. A new file sets no Mode, so its
        // bits are not compared.
        EXPECT_EQ(status.st_mode & 07777, *setup.Mode);
    }
    if (setup.Owner) {
        EXPECT_EQ(status.st_uid, *setup.Owner);
    }
    std::ifstream in(written, std::ios::binary);
    // EXPECT_TRUE on the comparison keeps the binary content of both pictures out of the test log.
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == expected)
        << setup.Written << " does not hold the picture";
    const auto others = [&](std::vector<std::string> entries) {
        // The space ends the name, so "image.png " does not also drop an entry such as
        // "image.png2". The written file is left out on both sides because its content is meant to
        // change.
        std::erase_if(entries, [&](const std::string& entry) { return entry.starts_with(setup.Written + " "); });
        return entries;
    };
    EXPECT_EQ(others(box.Snapshot()), others(before));
}
