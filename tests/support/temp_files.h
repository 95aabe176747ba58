// Scratch files and directories for tests, and whole-file reads and writes.
#pragma once

#include <string>
#include <vector>

namespace nevra::testing {

// A fresh empty directory under the system's temporary directory.
std::string make_temp_dir();

// A directory of its own for one test, removed with its contents afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // The names of the entries in the directory, sorted.
  std::vector<std::string> names() const;

 private:
  std::string path_;
};

// The whole file, byte for byte ("" when it cannot be read).
std::string read_file(const std::string& path);
// Replaces the file with `bytes`; false when it cannot be written.
bool write_file(const std::string& path, const std::string& bytes);

}  // namespace nevra::testing
