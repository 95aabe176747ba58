// Replays the seed corpus and every input the fuzzers (or a hostile user)
// once broke a reader with through every harness, so that the ordinary
// test run keeps each fixed fault fixed. A broken invariant aborts the
// test with what broke.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/source_dir.h"
#include "tests/fuzz/harnesses.h"

namespace nevra::fuzz {
namespace {

std::vector<std::filesystem::path> files_under(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string bytes_of(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(FuzzReplay, EveryKeptInputHoldsEveryInvariant) {
  const std::filesystem::path fuzz_dir = source_dir() + "/tests/fuzz";
  std::size_t replayed = 0;
  for (const char* kept : {"corpus", "regressions"}) {
    for (const auto& path : files_under(fuzz_dir / kept)) {
      const std::string input = bytes_of(path);
      for (const Harness& harness : harnesses()) {
        SCOPED_TRACE(std::string(harness.name) + " on " + path.string());
        harness.run(input);
        ++replayed;
      }
    }
  }
  EXPECT_GT(replayed, 0u) << "no corpus found under " << fuzz_dir;
}

}  // namespace
}  // namespace nevra::fuzz
