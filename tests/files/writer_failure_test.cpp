// Every writer reports a write that fails part way, wherever it fails, and
// no writer changes the knowledge base it writes.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

#include "files/fuzzy_system_file.h"
#include "files/kb_fixtures.h"
#include "files/knb_file.h"
#include "files/print_file.h"

namespace nevra {
namespace {

// A stream that accepts `room` bytes and then fails every write.
struct FailingSink {
  std::size_t room;
};

ssize_t failing_write(void* cookie, const char* /*data*/, std::size_t size) {
  auto* sink = static_cast<FailingSink*>(cookie);
  if (sink->room == 0) {
    errno = ENOSPC;
    return -1;
  }
  const std::size_t taken = std::min(size, sink->room);
  sink->room -= taken;
  return static_cast<ssize_t>(taken);
}

std::FILE* sink_failing_after(FailingSink& sink) {
  cookie_io_functions_t io = {};
  io.write = failing_write;
  return ::fopencookie(&sink, "w", io);
}

struct Writer {
  const char* name;
  int (*write)(std::FILE* out, const KnowledgeBase& kb);
  std::string (*text)(const KnowledgeBase& kb);
};

const Writer kWriters[] = {
    {"nvb", write_fuzzy_system_file, fuzzy_system_file_text},
    {"knb", write_knb_file, knb_file_text},
    {"print", write_print_file, print_file_text},
};

TEST(WriterFailure, AFailureAnywhereIsReportedAndKeepsTheFlag) {
  for (const Writer& w : kWriters) {
    const std::size_t size = w.text(testing::room_fan()).size();
    for (const std::size_t room : {std::size_t{0}, std::size_t{1}, size / 2, size - 1, size}) {
      KnowledgeBase kb = testing::room_fan();
      kb.modified = 1;
      const KnowledgeBase before = kb;
      FailingSink sink{room};
      const int status = w.write(sink_failing_after(sink), kb);
      const bool complete = room == size;
      EXPECT_EQ(status, complete ? 0 : EOF) << w.name << " with room for " << room;
      EXPECT_TRUE(kb == before) << w.name << " " << room;
    }
  }
}

}  // namespace
}  // namespace nevra
