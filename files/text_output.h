// Building a file's text in memory and handing it to a stream in one
// place, so every writer reports a failed write the same way.
#pragma once

#include <cstdio>
#include <string>

namespace nevra {

// Appends printf-formatted text to `text`.
void appendf(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Writes `text` to `out` and closes it. Returns 0 when every byte was
// written and the close succeeded, EOF otherwise (errno tells why).
int write_text_and_close(std::FILE* out, const std::string& text);

}  // namespace nevra
