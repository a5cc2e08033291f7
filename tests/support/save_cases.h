#pragma once
// The targets and faults that every picture writer meets, as one table: the
// JPEG, PNG and PPM writers run it in process (tests/platform) and through
// ondulix-render (tests/tools).
//
// Each case builds its target in a fresh sandbox folder. Cases that need what
// the machine may not allow (device nodes, mounts, another user) say why they
// are skipped. Mounts are made in a mount namespace of the test process's
// own, so that they vanish with it whatever happens.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/types.h>

class SaveSandbox {
public:
    SaveSandbox();
    ~SaveSandbox();
    SaveSandbox(const SaveSandbox&) = delete;
    SaveSandbox& operator=(const SaveSandbox&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

    // Writes a file of `bytes` with the permission bits `mode`.
    void MakeFile(const std::string& name, const std::string& bytes, mode_t mode = 0644) const;
    void MakeFolder(const std::string& name, mode_t mode = 0755) const;
    void MakeLink(const std::string& name, const std::string& target) const;
    // False (with the reason in `why`) when the machine does not allow it.
    bool MakeDevice(const std::string& name, unsigned major, unsigned minor, std::string& why) const;
    void MakePipe(const std::string& name) const;
    void MakeSocket(const std::string& name) const;
    // Mounts a tmpfs of `bytes` on the new folder `name`.
    bool MountSmallFileSystem(const std::string& name, std::size_t bytes, std::string& why);
    bool RemountReadOnly(const std::string& name, std::string& why) const;

    // Everything under the sandbox, links not followed and only regular files
    // read: type and permission bits, links, owner, content or link target.
    std::vector<std::string> Snapshot() const;
    // The writers' temporaries left anywhere in the sandbox.
    std::vector<std::string> Temporaries() const;

private:
    std::string path_;
    std::vector<std::string> mounts_;
};

// What a case expects, and how the save is to be run.
struct SaveSetup {
    std::string Path{};           // in the sandbox
    std::string Cause{};          // empty when the save succeeds
    std::string Skip{};           // why the machine cannot build the case
    std::string Written{};        // on success, the file holding the picture (through links)
    std::optional<mode_t> Mode{}; // on success, the permission bits it keeps
    std::optional<uid_t> Owner{}; // on success, the owner it keeps
    bool Large = false;           // a picture that does not fit in a small file system
    rlim_t FileSizeLimit = RLIM_INFINITY;
    bool AsNobody = false;        // run by an ordinary user (uid 65534), where root ignores permissions
};

struct SaveCase {
    const char* Name;
    // Builds the target for a file of extension `extension` (".png"...).
    std::function<SaveSetup(SaveSandbox&, const std::string& extension)> Setup;
};

const std::vector<SaveCase>& SaveCases();

// The expected message of a refused or failed save of `path`.
std::string SaveFailure(const std::string& path, const std::string& cause);

// Runs the save of `run` in a child process with the limits and the user of
// `setup`; the child's error message, or nothing when the save succeeded.
std::optional<std::string> SaveInChild(const SaveSetup& setup, const std::function<void()>& run);

// Checks a save's outcome against its case: the message of a failure with
// everything in the sandbox as it was (`before`), or on success the written
// file holding `expected` with its permission bits and owner kept and
// everything else as it was; and in both cases no temporary left.
void ExpectSaveOutcome(const SaveSandbox& box, const SaveSetup& setup, const std::vector<std::string>& before,
                       const std::optional<std::string>& error, const std::string& shownPath,
                       const std::string& expected);
