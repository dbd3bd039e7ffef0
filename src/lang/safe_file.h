// Whole-file reads, the path a file is really reached by, and the one way the
// program replaces a file (settings, documents, the simulator's memory).
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq940 {

// At most `limit` bytes of a regular file, read from its start. False, with
// errno set, when the file cannot be opened or read or is not a regular file
// (EISDIR for a folder).
bool ReadFileBytes(const std::string& path, std::string& out, std::size_t limit = SIZE_MAX);
// The same from an open descriptor, from its current position.
bool ReadAll(int fd, std::string& out, std::size_t limit = SIZE_MAX);

// Where a path leads once every symbolic link on the way is followed, the
// way open() follows them.
struct ResolvedPath {
  std::string target;                // absolute, without links (or where a new file would go)
  std::vector<std::string> folders;  // the folder of each link met, then the
                                     // deepest existing folder of the target
};
ResolvedPath ResolveLinks(const std::string& path);

// Replaces the contents of the file at `path` by `bytes`.
//  - A symbolic link is followed to its final target and that file is
//    replaced; the link stays a link. A missing file is created with the
//    mode open() would give it (0666 less the umask).
//  - A temporary file beside the target is written, synced, given the
//    target's mode (and owner, where that is allowed), renamed over it and
//    the folder synced: a reader sees the old or the new file, and a failure
//    leaves the old file as it was. Other hard links to the old file keep
//    the old contents.
//  - Where the folder takes no new file but the file itself is writable, the
//    file is overwritten in place and synced instead; a failure part-way can
//    then leave it damaged.
// False, with errno telling why, when the file was not replaced.
[[nodiscard]] bool ReplaceFile(const std::string& path, std::string_view bytes);

}  // namespace tq940
