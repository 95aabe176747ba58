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
// removed and `path` is left as it was; so it is when SIGINT, SIGTERM or
// SIGHUP ends the program during the save. Temporaries that a killed
// process left behind in that directory are removed first. The new file
// keeps the permission bits of the file it replaces; a new file gets the
// usual ones. A write-protected file is refused (cannot_open).
// A symbolic link is followed, link by link: the file it leads to is
// replaced, or created when it does not exist; the link stays. A loop of
// links is refused (cannot_open, ELOOP).
// One of this process's own descriptors (/dev/stdout, /dev/fd/N) is
// written through, keeping its mode (">> log" is appended to); a device,
// pipe or other special file is written in place; a directory is not
// replaced. When `error` is given it receives the errno of the failure,
// or 0.
ReplaceResult replace_file(const std::string& path, const std::function<int(std::FILE*)>& write,
                           int* error = nullptr);

}  // namespace nevra
