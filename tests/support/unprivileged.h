// Running a check as a user without privileges: root may write to a
// write-protected file, so a test of write protection run as root does its
// check in a child process that has dropped to "nobody".
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace nevra::testing {

// Runs `check`, which returns "" when everything held and else what did
// not, as an unprivileged user: directly when this process is not root,
// else in a forked child that gives `handed_over` (files and directories
// the check works in) to "nobody" and becomes that user. Returns what the
// check returned, or why it could not run. The child must not use the
// test framework's assertions: they would be lost with it.
inline std::string as_unprivileged_user(const std::function<std::string()>& check,
                                        const std::vector<std::string>& handed_over = {}) {
  if (::geteuid() != 0) return check();
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) return "no user \"nobody\" to run the check as";
  const uid_t uid = nobody->pw_uid;
  const gid_t gid = nobody->pw_gid;
  for (const std::string& path : handed_over) {
    if (::chown(path.c_str(), uid, gid) != 0) return "cannot hand " + path + " over to nobody";
  }
  int channel[2];
  if (::pipe(channel) != 0) return "no pipe to the child";
  const pid_t pid = ::fork();
  if (pid < 0) return "cannot fork";
  if (pid == 0) {
    ::close(channel[0]);
    std::string result;
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0 ||
        ::geteuid() == 0) {
      result = "the child could not drop its privileges";
    } else {
      result = check();
    }
    const ssize_t written = ::write(channel[1], result.data(), result.size());
    ::_exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
  }
  ::close(channel[1]);
  std::string result;
  char buffer[512];
  ssize_t n;
  while ((n = ::read(channel[0], buffer, sizeof buffer)) > 0) result.append(buffer, n);
  ::close(channel[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  for (const std::string& path : handed_over) {
    if (::chown(path.c_str(), 0, 0) != 0) result += " (could not take " + path + " back)";
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) result += " (the child did not end cleanly)";
  return result;
}

}  // namespace nevra::testing
