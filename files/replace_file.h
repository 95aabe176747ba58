// Writing a file so that a failed write never destroys the old one: the
// data goes into a temporary file beside the target, which replaces the
// target only when everything was written.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace nevra {

enum class ReplaceResult {
  written,       // `path` now holds what `write` wrote
  cannot_open,   // `path` is write-protected, or no temporary file could be made beside it
  cannot_write,  // `write` failed, or the data could not be flushed or put in place
};

// Makes a temporary file in the directory of `path`, hands it to `write`
// as an open stream (`write` closes it and returns 0 on success, as the
// file writers do) and renames it over `path` only when `write` returned 0
// and the data reached the disk. On any failure the temporary file is
// removed and `path` is left as it was. The new file keeps the permission
// bits of the file it replaces; a new file gets the usual ones. A
// write-protected file is refused (cannot_open), and a symbolic link is
// followed: the file it points to is replaced.
// A device, pipe or other special file is written in place (there is
// nothing beside it to rename over it); a directory is not replaced. When
// `error` is given it receives the errno of the failure, or 0.
ReplaceResult replace_file(const std::string& path, const std::function<int(std::FILE*)>& write,
                           int* error = nullptr);

}  // namespace nevra
