#include "files/text_output.h"

#include <locale.h>

#include <cstdarg>

namespace nevra {

namespace {

// Files are written in the C locale whatever locale the program runs in
// (a GUI toolkit may switch to the user's): "%f" always writes a decimal
// point, which is what the readers expect.
locale_t c_locale() {
  static const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

}  // namespace

void appendf(std::string& text, const char* format, ...) {
  const locale_t previous = ::uselocale(c_locale());
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (n > 0) {
    const std::size_t old_size = text.size();
    text.resize(old_size + static_cast<std::size_t>(n) + 1);
    std::vsnprintf(text.data() + old_size, static_cast<std::size_t>(n) + 1, format, again);
    text.resize(old_size + static_cast<std::size_t>(n));
  }
  va_end(again);
  ::uselocale(previous);
}

int write_text_and_close(std::FILE* out, const std::string& text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  // fflush before ferror so that an error on the buffered tail counts too.
  const bool flushed = std::fflush(out) == 0;
  const bool clean = written && flushed && !std::ferror(out);
  const int closed = std::fclose(out);
  return clean && closed == 0 ? 0 : EOF;
}

}  // namespace nevra
