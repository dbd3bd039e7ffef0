// Whole files as bytes: reading one up to a size limit, and replacing one so
// that a failed write leaves the old file as it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tq940 {

enum class FileRead { Ok, Unreadable, TooLarge };

struct FileBytes {
  FileRead result = FileRead::Ok;
  std::string bytes;  // the whole file when result is Ok
};

// Reads a regular file of at most `limit` bytes; a larger one is refused
// without reading it all.
FileBytes ReadFileBytes(const std::string& path, std::size_t limit);

// Writes `bytes` beside `path` (beside the file a link points to), syncs
// them and renames them over it. An existing file keeps its permissions; a
// new one gets those of the umask. False when anything failed: the old file
// is then intact and no temporary file is left.
bool ReplaceFile(const std::string& path, std::string_view bytes);

}  // namespace tq940
