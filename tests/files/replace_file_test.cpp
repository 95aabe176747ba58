// Saving through replace_file: what a path leads to decides how it is
// written, a save never destroys what it was not asked to replace, and no
// temporary outlives the save, not even one ended by a signal or a kill.
#include "files/replace_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/unprivileged.h"

namespace nevra {
namespace {

namespace fs = std::filesystem;

std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void put(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A writer that writes `text` and closes the stream, as the file writers do.
std::function<int(std::FILE*)> writing(const std::string& text) {
  return [text](std::FILE* out) {
    const bool ok = std::fputs(text.c_str(), out) >= 0;
    return std::fclose(out) == 0 && ok ? 0 : EOF;
  };
}

class ReplaceFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/nevra-replace-XXXXXX";
    dir_ = ::mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string at(const std::string& name) const { return dir_ + "/" + name; }
  std::vector<std::string> names() const {
    std::vector<std::string> all;
    for (const auto& e : fs::directory_iterator(dir_)) all.push_back(e.path().filename());
    std::sort(all.begin(), all.end());
    return all;
  }

  std::string dir_;
};

// "-o /dev/stdout >> log": the log is appended to, never replaced.
TEST_F(ReplaceFile, AnOwnDescriptorIsWrittenThroughKeepingItsMode) {
  put(at("log"), "old line\n");
  const int log = ::open(at("log").c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(log, 0);
  struct stat before;
  ::fstat(log, &before);
  const std::string fd = std::to_string(log);
  for (const std::string& path : {"/dev/fd/" + fd, "/proc/self/fd/" + fd}) {
    EXPECT_EQ(replace_file(path, writing(path + "\n")), ReplaceResult::written) << path;
  }
  ::close(log);
  EXPECT_EQ(bytes_of(at("log")), "old line\n/dev/fd/" + fd + "\n/proc/self/fd/" + fd + "\n");
  struct stat after;
  ::stat(at("log").c_str(), &after);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(names(), std::vector<std::string>{"log"});
}

TEST_F(ReplaceFile, ASpecialFileIsWrittenInPlace) {
  int error = -1;
  EXPECT_EQ(replace_file("/dev/null", writing("gone\n"), &error), ReplaceResult::written);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(replace_file("/dev/full", writing("full\n"), &error), ReplaceResult::cannot_write);
  EXPECT_EQ(error, ENOSPC);
}

// Names up to the limit of 255 bytes, in ASCII and in two-byte characters
// (the temporary's name is shortened without cutting one).
TEST_F(ReplaceFile, NamesUpToTheLimitCanBeWritten) {
  for (const std::size_t length : {2u, 200u, 247u, 248u, 250u, 254u, 255u}) {
    for (const std::string_view unit : {"a", "\xc3\xa9"}) {
      std::string name;
      while (name.size() + unit.size() <= length) name += unit;
      const std::string path = at(name);
      std::string temp_seen;
      const auto result = replace_file(path, [&](std::FILE* out) {
        for (const std::string& n : names()) {
          if (n.starts_with(".")) temp_seen = n;
        }
        return writing("x\n")(out);
      });
      ASSERT_EQ(result, ReplaceResult::written) << name.size() << " bytes";
      EXPECT_EQ(bytes_of(path), "x\n");
      EXPECT_LE(temp_seen.size(), 255u);
      EXPECT_NE(temp_seen.find(".nevra-tmp-" + std::to_string(::getpid()) + "-"), std::string::npos)
          << temp_seen;
      EXPECT_EQ(names(), std::vector<std::string>{name});
      fs::remove(path);
    }
  }
}

// A link stays a link: the file it leads to is replaced or created, a loop
// is refused with the link untouched.
TEST_F(ReplaceFile, LinksAreFollowedNeverReplaced) {
  put(at("real.nvb"), "old\n");
  struct stat before;
  ::stat(at("real.nvb").c_str(), &before);
  fs::create_symlink("real.nvb", at("good"));
  fs::create_symlink(at("good"), at("chain"));
  fs::create_symlink("missing.nvb", at("dangling"));
  fs::create_directory(at("sub"));
  fs::create_symlink("../made.nvb", at("sub/up"));
  EXPECT_EQ(replace_file(at("chain"), writing("through a chain\n")), ReplaceResult::written);
  EXPECT_EQ(bytes_of(at("real.nvb")), "through a chain\n");
  struct stat after;
  ::stat(at("real.nvb").c_str(), &after);
  EXPECT_NE(after.st_ino, before.st_ino) << "replaced whole, not written in place";
  EXPECT_EQ(replace_file(at("dangling"), writing("new\n")), ReplaceResult::written);
  EXPECT_EQ(bytes_of(at("missing.nvb")), "new\n");
  EXPECT_EQ(replace_file(at("sub/up"), writing("relative\n")), ReplaceResult::written);
  EXPECT_EQ(bytes_of(at("made.nvb")), "relative\n");
  for (const char* link : {"good", "chain", "dangling", "sub/up"}) {
    EXPECT_TRUE(fs::is_symlink(at(link))) << link;
  }

  fs::create_symlink("loop2", at("loop1"));
  fs::create_symlink("loop1", at("loop2"));
  int error = 0;
  EXPECT_EQ(replace_file(at("loop1"), writing("x\n"), &error), ReplaceResult::cannot_open);
  EXPECT_EQ(error, ELOOP);
  EXPECT_TRUE(fs::is_symlink(at("loop1")));
  EXPECT_EQ(fs::read_symlink(at("loop1")), "loop2");
}

pid_t dead_pid() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

TEST_F(ReplaceFile, TheNextSaveRemovesTemporariesNoLiveProcessOwns) {
  const std::string dead = ".plant.nvb.nevra-tmp-" + std::to_string(dead_pid()) + "-a1B2c3";
  const std::string alive = ".plant.nvb.nevra-tmp-" + std::to_string(::getppid()) + "-a1B2c3";
  const std::vector<std::string> not_ours = {
      ".plant.nvb.nevra-tmp-x-a1B2c3", "plant.nvb.nevra-tmp-1-a1B2c3",
      ".plant.nvb.nevra-tmp-" + std::to_string(dead_pid()) + "-toolong"};
  for (const std::string& n : {dead, alive}) put(at(n), "left behind\n");
  for (const std::string& n : not_ours) put(at(n), "a user's file\n");
  fs::create_directory(at(".dir.nevra-tmp-" + std::to_string(dead_pid()) + "-a1B2c3"));
  ASSERT_EQ(replace_file(at("other.nvb"), writing("saved\n")), ReplaceResult::written);
  const auto left = names();
  EXPECT_EQ(std::count(left.begin(), left.end(), dead), 0);
  EXPECT_EQ(std::count(left.begin(), left.end(), alive), 1);
  for (const std::string& n : not_ours) EXPECT_EQ(std::count(left.begin(), left.end(), n), 1) << n;
  EXPECT_EQ(left.size(), 2 + not_ours.size() + 1);
}

// A save that a signal ends leaves no temporary and the old file as it
// was; the signal still ends the process.
TEST_F(ReplaceFile, ASignalDuringTheSaveRemovesTheTemporary) {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    put(at("plant.nvb"), "old\n");
    const pid_t pid = ::fork();
    if (pid == 0) {
      replace_file(at("plant.nvb"), [&](std::FILE* out) {
        std::fputs("half of the new", out);
        std::fflush(out);
        ::raise(sig);
        return writing(" file\n")(out);
      });
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "signal " << sig;
    EXPECT_EQ(names(), std::vector<std::string>{"plant.nvb"}) << "signal " << sig;
    EXPECT_EQ(bytes_of(at("plant.nvb")), "old\n");
  }
  // The handlers are the program's own again after a save.
  struct sigaction now;
  ::sigaction(SIGTERM, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

// Write protection does not hold for root: the check runs as an
// unprivileged user.
TEST_F(ReplaceFile, AWriteProtectedFileIsRefused) {
  put(at("locked.nvb"), "protected\n");
  ::chmod(at("locked.nvb").c_str(), 0444);
  const std::string failures = testing::as_unprivileged_user(
      [&] {
        std::string failed;
        if (replace_file(at("locked.nvb"), writing("x\n")) != ReplaceResult::cannot_open)
          failed += "not refused; ";
        if (bytes_of(at("locked.nvb")) != "protected\n") failed += "replaced; ";
        if (names() != std::vector<std::string>{"locked.nvb"}) failed += "a file was left; ";
        return failed;
      },
      {dir_, at("locked.nvb")});
  EXPECT_EQ(failures, "");
}

}  // namespace
}  // namespace nevra
