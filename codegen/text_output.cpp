/*
 * Formats text in two passes, one to measure and one to fill, and hands finished text to a stream
 * in one write before closing it.
 */
#include "codegen/text_output.h"

#include <cstdarg>
#include <vector>

namespace nevra {

void append_format(std::string& text, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::va_list measure;
  // Formatting uses up an argument list, so the measuring pass gets its own copy.
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (length > 0) {
    // The extra byte takes the terminating zero, which the append leaves out.
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    text.append(buffer.data(), static_cast<std::size_t>(length));
  }
  va_end(args);
}

int write_text_and_close(std::FILE* out, std::string_view text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  const bool failed = !written || std::ferror(out) != 0;
  const int closed = std::fclose(out);
  return failed ? EOF : closed;
}

}  // namespace nevra
