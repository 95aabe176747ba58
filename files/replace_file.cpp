#include "files/replace_file.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace nevra {
namespace {

// The mode the replaced file had, or what a newly created file would get.
mode_t mode_for(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
  const mode_t mask = ::umask(0);  // reading the mask means setting it; put it back at once
  ::umask(mask);
  return 0666 & ~mask;
}

// "dir/.name.XXXXXX", zero-terminated and writable, as mkstemp wants it.
std::vector<char> temp_pattern(const std::string& path) {
  const std::filesystem::path target(path);
  const std::string pattern =
      (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  std::vector<char> text(pattern.begin(), pattern.end());
  text.push_back('\0');
  return text;
}

// Saving through a symbolic link replaces the file it points to, not the
// link. A path that cannot be resolved (a new file) stays as it is.
std::string resolved(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path real = std::filesystem::canonical(path, ec);
  return ec ? path : real.string();
}

// Writes a special file through an ordinary stream.
ReplaceResult write_in_place(const std::string& path, const std::function<int(std::FILE*)>& write) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (out == nullptr) return ReplaceResult::cannot_open;
  errno = 0;
  return write(out) == 0 ? ReplaceResult::written : ReplaceResult::cannot_write;
}

ReplaceResult replace_regular_file(const std::string& path,
                                   const std::function<int(std::FILE*)>& write) {
  // The rename would replace a write-protected file as well; refuse it as
  // opening it for writing would.
  if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0)
    return ReplaceResult::cannot_open;
  std::vector<char> temp = temp_pattern(path);
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return ReplaceResult::cannot_open;
  const std::string temp_path(temp.data());

  // A second descriptor outlives the writer's fclose, so the data can be
  // flushed to the disk before the rename makes it the file.
  const int sync_fd = ::dup(fd);
  std::FILE* out = sync_fd < 0 ? nullptr : ::fdopen(fd, "w");
  if (out == nullptr) {
    const int saved = errno;
    if (sync_fd >= 0) ::close(sync_fd);
    ::close(fd);
    ::unlink(temp_path.c_str());
    errno = saved;
    return ReplaceResult::cannot_open;
  }

  errno = 0;
  bool ok = write(out) == 0;
  ok = ok && ::fchmod(sync_fd, mode_for(path)) == 0;
  ok = ok && ::fsync(sync_fd) == 0;
  ok = ::close(sync_fd) == 0 && ok;
  ok = ok && std::rename(temp_path.c_str(), path.c_str()) == 0;
  if (!ok) {
    const int saved = errno;
    ::unlink(temp_path.c_str());
    errno = saved;
    return ReplaceResult::cannot_write;
  }
  return ReplaceResult::written;
}

}  // namespace

ReplaceResult replace_file(const std::string& requested_path,
                           const std::function<int(std::FILE*)>& write, int* error) {
  const std::string path = resolved(requested_path);
  struct stat st;
  ReplaceResult result;
  // A directory takes the ordinary path: the rename refuses it (EISDIR).
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
    result = write_in_place(path, write);
  } else {
    result = replace_regular_file(path, write);
  }
  if (error != nullptr) *error = result == ReplaceResult::written ? 0 : errno;
  return result;
}

}  // namespace nevra
