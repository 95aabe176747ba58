// Building generated text in memory and handing it to a stream in one
// place, so that every generator checks and reports write errors alike.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace nevra {

// Appends printf-style formatted text to `text`.
[[gnu::format(printf, 2, 3)]] void append_format(std::string& text, const char* format, ...);

// A stored 16-bit value as the unsigned pattern that "%x" prints: -1 gives
// ffff, 300 gives 12c.
constexpr unsigned hex_pattern(std::int16_t value) { return static_cast<std::uint16_t>(value); }

// Writes `text` to `out` and closes it. Returns the close status, or EOF
// when any write failed (the stream is closed either way).
int write_text_and_close(std::FILE* out, std::string_view text);

}  // namespace nevra
