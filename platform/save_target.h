#pragma once
// Where a save really writes, decided before anything on disk changes.
//
// - A new name: a new file in that folder.
// - A regular file: replaced, its permission bits and owner kept.
// - A symbolic link to a regular file (through any number of links): that
//   file is replaced, in its own folder, and the link stays.
// - A regular file with more than one hard link: refused. Replacing it would
//   split the links (the other names would keep the old picture), and writing
//   it in place could leave every name with a half-written file if the write
//   failed; so the user is told and may save under another name.
// - Anything else (folder, device, named pipe, socket, a link to one of those,
//   a link to nothing, a loop of links): refused.
//
// Refusals throw FileCreateError naming the path as given and the cause.
#include <optional>
#include <string>

#include <sys/stat.h>

struct SaveTarget {
    std::string Folder; // "." for a bare name
    std::string Name;   // the last element, never empty, "." or ".."
    std::optional<struct stat> Existing; // the file being replaced, if any
};

SaveTarget ResolveSaveTarget(const std::string& path);

// "n'est pas un fichier ordinaire (tube nommé)" and the like, for what `mode`
// describes.
std::string NotRegularCause(mode_t mode);
