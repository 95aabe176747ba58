#include "files/replace_file.h"

#include <dirent.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "files/escaped_text.h"

namespace nevra {
namespace {

// ---- Where the path leads ---------------------------------------------

enum class TargetKind { regular, descriptor, special };

struct Target {
  TargetKind kind = TargetKind::regular;
  std::string path;  // regular: the file to replace or create; special: the file to write
  int descriptor = -1;
};

constexpr int kMaxLinks = 40;  // the kernel's own limit for a path

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string in_directory(const std::string& dir, const std::string& name) {
  std::string path = dir;
  path += '/';
  path += name;
  return path;
}

bool all_digits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The descriptor `path` names when it is one of this process's own
// (/dev/stdout, /dev/fd/N, /proc/self/fd/N and the like).
std::optional<int> own_descriptor(const std::string& path) {
  const std::string name = name_of(path);
  if (!all_digits(name) || name.size() > 9) return std::nullopt;
  char real[PATH_MAX];
  if (::realpath(directory_of(path).c_str(), real) == nullptr) return std::nullopt;
  const std::string dir(real);
  const std::string process = "/proc/" + std::to_string(::getpid());
  const bool own = dir == process + "/fd" ||
                   (dir.starts_with(process + "/task/") && dir.ends_with("/fd") &&
                    all_digits(dir.substr(process.size() + 6, dir.size() - process.size() - 9)));
  if (!own) return std::nullopt;
  return std::stoi(name);
}

// Follows `path` link by link to what it leads to. A link to a file that
// does not exist yet leads to that file (saving creates it); a loop is
// refused with ELOOP. Returns nothing with errno set on failure.
std::optional<Target> target_of(const std::string& path) {
  std::string current = path;
  for (int links = 0; links <= kMaxLinks; ++links) {
    if (const auto fd = own_descriptor(current))
      return Target{TargetKind::descriptor, current, *fd};
    struct stat st;
    if (::lstat(current.c_str(), &st) != 0) {
      if (errno == ENOENT) return Target{TargetKind::regular, current, -1};
      return std::nullopt;
    }
    if (!S_ISLNK(st.st_mode)) {
      // A directory takes the ordinary path: the rename refuses it.
      const bool ordinary = S_ISREG(st.st_mode) || S_ISDIR(st.st_mode);
      return Target{ordinary ? TargetKind::regular : TargetKind::special, current, -1};
    }
    char link[PATH_MAX];
    const ssize_t n = ::readlink(current.c_str(), link, sizeof link - 1);
    if (n < 0) return std::nullopt;
    const std::string to(link, static_cast<std::size_t>(n));
    current = to.starts_with("/") ? to : in_directory(directory_of(current), to);
  }
  errno = ELOOP;
  return std::nullopt;
}

// ---- Writing in place -------------------------------------------------

// One of this process's descriptors: written through a duplicate, so that
// it stays open and keeps its mode (a log opened for appending is
// appended to, not truncated or replaced).
ReplaceResult write_to_descriptor(int fd, const std::function<int(std::FILE*)>& write) {
  std::fflush(nullptr);
  const int copy = ::dup(fd);
  std::FILE* out = copy < 0 ? nullptr : ::fdopen(copy, "w");
  if (out == nullptr) {
    const int saved = errno;
    if (copy >= 0) ::close(copy);
    errno = saved;
    return ReplaceResult::cannot_open;
  }
  errno = 0;
  return write(out) == 0 ? ReplaceResult::written : ReplaceResult::cannot_write;
}

// A device, pipe or other special file: there is nothing beside it to
// rename over it.
ReplaceResult write_in_place(const std::string& path, const std::function<int(std::FILE*)>& write) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (out == nullptr) return ReplaceResult::cannot_open;
  errno = 0;
  return write(out) == 0 ? ReplaceResult::written : ReplaceResult::cannot_write;
}

// ---- Temporary files --------------------------------------------------

// A temporary is ".NAME.nevra-tmp-PID-XXXXXX" beside the target: the
// process id tells whether its writer still lives, the marker that it is
// one of ours. NAME is shortened to keep the whole within the name limit.
constexpr const char* kTempMarker = ".nevra-tmp-";

std::string temp_pattern(const std::string& dir, const std::string& name) {
  long limit = ::pathconf(dir.c_str(), _PC_NAME_MAX);
  if (limit <= 0) limit = NAME_MAX;
  const std::string tail = kTempMarker + std::to_string(::getpid()) + "-XXXXXX";
  const std::size_t room = static_cast<std::size_t>(limit) - 1 - tail.size();
  return dir + "/." + name.substr(0, utf8_prefix_length(name, room)) + tail;
}

// The process id in a temporary's name of ours, or nothing.
std::optional<pid_t> temp_owner(const std::string& name) {
  if (!name.starts_with(".")) return std::nullopt;
  const std::size_t marker = name.rfind(kTempMarker);
  if (marker == std::string::npos) return std::nullopt;
  const std::string rest = name.substr(marker + std::strlen(kTempMarker));
  const std::size_t dash = rest.find('-');
  if (dash == std::string::npos || rest.size() - dash - 1 != 6) return std::nullopt;
  const std::string pid = rest.substr(0, dash);
  if (!all_digits(pid) || pid.size() > 9) return std::nullopt;
  return static_cast<pid_t>(std::stol(pid));
}

// Removes the temporaries of ours in `dir` whose writer died without
// removing them (killed outright, or by a power cut): regular files owned
// by this user whose process no longer runs.
void remove_stale_temporaries(const std::string& dir) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return;
  while (const dirent* entry = ::readdir(d)) {
    const std::string name = entry->d_name;
    const auto owner = temp_owner(name);
    if (!owner || *owner == ::getpid()) continue;
    if (::kill(*owner, 0) == 0 || errno != ESRCH) continue;
    const std::string path = in_directory(dir, name);
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
      ::unlink(path.c_str());
    }
  }
  ::closedir(d);
}

// The temporary being written, removed by the handler of a signal that
// ends the program. The handler then gives the signal to whoever had it.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
char g_temp_path[PATH_MAX];
volatile sig_atomic_t g_temp_active = 0;
struct sigaction g_previous[std::size(kEndingSignals)];
bool g_installed[std::size(kEndingSignals)];

void remove_temp_and_pass_on(int signal) {
  if (g_temp_active) ::unlink(g_temp_path);
  g_temp_active = 0;
  bool passed_on = false;
  for (std::size_t k = 0; k < std::size(kEndingSignals); ++k) {
    if (kEndingSignals[k] == signal && g_installed[k]) {
      passed_on = ::sigaction(signal, &g_previous[k], nullptr) == 0;
      g_installed[k] = false;
    }
  }
  if (!passed_on) ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// Installs the handler for the time of one save; a signal that is ignored
// stays ignored.
class TempGuard {
 public:
  TempGuard() {
    ::sigemptyset(&endings_);
    for (const int s : kEndingSignals) ::sigaddset(&endings_, s);
    for (std::size_t k = 0; k < std::size(kEndingSignals); ++k) {
      struct sigaction previous;
      ::sigaction(kEndingSignals[k], nullptr, &previous);
      g_installed[k] = false;
      if (previous.sa_handler == SIG_IGN) continue;
      struct sigaction handler = {};
      handler.sa_handler = remove_temp_and_pass_on;
      ::sigemptyset(&handler.sa_mask);
      g_installed[k] = ::sigaction(kEndingSignals[k], &handler, &g_previous[k]) == 0;
    }
  }
  ~TempGuard() {
    for (std::size_t k = 0; k < std::size(kEndingSignals); ++k) {
      if (g_installed[k]) ::sigaction(kEndingSignals[k], &g_previous[k], nullptr);
      g_installed[k] = false;
    }
  }
  TempGuard(const TempGuard&) = delete;
  TempGuard& operator=(const TempGuard&) = delete;

  // Creates the temporary from `pattern` and marks it for removal, with
  // the signals held off so that none comes between the two.
  int create(const std::string& pattern) {
    if (pattern.size() >= sizeof g_temp_path) {
      errno = ENAMETOOLONG;
      return -1;
    }
    Blocked blocked(endings_);
    std::memcpy(g_temp_path, pattern.c_str(), pattern.size() + 1);
    const int fd = ::mkstemp(g_temp_path);
    g_temp_active = fd >= 0;
    return fd;
  }

  // Renames the temporary over `path` and unmarks it, as one step for the
  // signal handler.
  bool rename_to(const std::string& path) {
    Blocked blocked(endings_);
    const bool renamed = std::rename(g_temp_path, path.c_str()) == 0;
    if (renamed) g_temp_active = 0;
    return renamed;
  }
  void remove() {
    Blocked blocked(endings_);
    const int saved = errno;
    if (g_temp_active) ::unlink(g_temp_path);
    g_temp_active = 0;
    errno = saved;
  }

 private:
  struct Blocked {
    explicit Blocked(const sigset_t& set) { ::pthread_sigmask(SIG_BLOCK, &set, &old); }
    ~Blocked() { ::pthread_sigmask(SIG_SETMASK, &old, nullptr); }
    sigset_t old;
  };
  sigset_t endings_;
};

// The mode the replaced file had, or what a newly created file would get.
mode_t mode_for(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
  const mode_t mask = ::umask(0);  // reading the mask means setting it; put it back at once
  ::umask(mask);
  return 0666 & ~mask;
}

ReplaceResult replace_regular_file(const std::string& path,
                                   const std::function<int(std::FILE*)>& write) {
  // The rename would replace a write-protected file as well; refuse it as
  // opening it for writing would.
  if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0)
    return ReplaceResult::cannot_open;
  const std::string dir = directory_of(path);
  remove_stale_temporaries(dir);

  TempGuard temp;
  const int fd = temp.create(temp_pattern(dir, name_of(path)));
  if (fd < 0) return ReplaceResult::cannot_open;

  // A second descriptor outlives the writer's fclose, so the data can be
  // flushed to the disk before the rename makes it the file.
  const int sync_fd = ::dup(fd);
  std::FILE* out = sync_fd < 0 ? nullptr : ::fdopen(fd, "w");
  if (out == nullptr) {
    const int saved = errno;
    if (sync_fd >= 0) ::close(sync_fd);
    ::close(fd);
    temp.remove();
    errno = saved;
    return ReplaceResult::cannot_open;
  }

  errno = 0;
  bool ok = write(out) == 0;
  ok = ok && ::fchmod(sync_fd, mode_for(path)) == 0;
  ok = ok && ::fsync(sync_fd) == 0;
  ok = ::close(sync_fd) == 0 && ok;
  ok = ok && temp.rename_to(path);
  if (!ok) {
    temp.remove();
    return ReplaceResult::cannot_write;
  }
  return ReplaceResult::written;
}

// One save at a time: the signal handler knows one temporary.
std::mutex g_saving;

}  // namespace

ReplaceResult replace_file(const std::string& requested_path,
                           const std::function<int(std::FILE*)>& write, int* error) {
  const std::lock_guard<std::mutex> lock(g_saving);
  ReplaceResult result = ReplaceResult::cannot_open;
  if (const auto target = target_of(requested_path)) {
    switch (target->kind) {
      case TargetKind::descriptor:
        result = write_to_descriptor(target->descriptor, write);
        break;
      case TargetKind::special:
        result = write_in_place(target->path, write);
        break;
      case TargetKind::regular:
        result = replace_regular_file(target->path, write);
        break;
    }
  }
  if (error != nullptr) *error = result == ReplaceResult::written ? 0 : errno;
  return result;
}

}  // namespace nevra
