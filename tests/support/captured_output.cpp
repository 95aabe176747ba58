/*
 * Lends a writer an in-memory stream and returns what it wrote, and turns a text into a stream
 * positioned at its start.
 */
#include "support/captured_output.h"

#include <cstdlib>

namespace nevra::testing {

std::string written_by(const std::function<int(std::FILE*)>& write, int* status) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* stream = ::open_memstream(&buffer, &size);
  if (stream == nullptr) return "<open_memstream failed>";
  const int result = write(stream);  // closes the stream, which fixes buffer and size
  // The length comes from size, so zero bytes inside the output are kept.
  std::string text(buffer, size);
  std::free(buffer);
  if (status) *status = result;
  return text;
}

std::FILE* stream_of(const std::string& text) {
  std::FILE* f = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), f);
  std::rewind(f);
  return f;
}

}  // namespace nevra::testing
